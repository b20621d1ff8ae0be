// The header of a DirectDraw Surface file, and what it says about the sub-images that follow.
#pragma once

#include "ImageLib/core/ImageData.h"

#include <optional>

namespace imaging::dds {

inline constexpr int HeaderSize = 128;
inline constexpr int CubeFaces = 6;
/// No side that a header can state takes more levels to shrink to one pixel.
inline constexpr int MostMipMaps = 32;

enum class TextureKind { Plain, CubeMap, Volume };

struct Extent {
    int Width = 0;
    int Height = 0;
};

/// A cube map is stored face by face, each with all its levels; a volume level by level.
struct TextureLayout {
    Extent Top;
    TextureKind Kind = TextureKind::Plain;
    int MipMapCount = 1;
    int Depth = 1; ///< The faces of a cube map, or the slices of a volume's top level.

    int SubImageCount() const;
    Extent ComputeSubImageSize(int index) const;
};

struct Surface {
    TextureLayout Layout;
    TImageFormat Format = TImageFormat::Unknown;
    bool SwapsRedAndBlue = false;
    bool HasPitch = false;
    /// The distance between the rows of the first sub-image, or without `HasPitch` its size; may be 0.
    std::uint32_t PitchOrLinearSize = 0;

    int DataSize(Extent extent) const;
};

bool IsHeader(ByteView bytes);

/// Gives nothing for a pixel format that is not known, or for sizes and counts that cannot be.
std::optional<Surface> ParseHeader(ByteView bytes);

/// For sub-images without any padding.
Bytes MakeHeader(const TextureLayout& layout, const TImageData& first);

} // namespace imaging::dds

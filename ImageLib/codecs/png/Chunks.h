// The files of the PNG family as chunks, sorted into frames whose pixels are still coded.
#pragma once

#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/ByteWriter.h"

#include <vector>

namespace imaging {

enum class FileKind { Png, Mng, Jng };

std::string_view SignatureOf(FileKind kind);

/// Bits of a frame's colour type.
enum ColorTypeBit : std::uint8_t { UsesPalette = 1, UsesColor = 2, UsesAlpha = 4, UsesJpeg = 8 };

struct PngHeader {
    int Width = 0;
    int Height = 0;
    std::uint8_t BitDepth = 0;
    std::uint8_t ColorType = 0;
    std::uint8_t Compression = 0;
    std::uint8_t Filter = 0;
    std::uint8_t Interlacing = 0;

    bool IsTrueColor() const { return (ColorType & UsesColor) && !(ColorType & UsesPalette); }
};

struct JngHeader {
    int Width = 0;
    int Height = 0;
    std::uint8_t ColorType = 0;
    std::uint8_t SampleDepth = 0;
    std::uint8_t Compression = 0;
    std::uint8_t Interlacing = 0;
    std::uint8_t AlphaSampleDepth = 0;
    std::uint8_t AlphaCompression = 0; ///< 0: the alpha channel is in IDAT. Otherwise it is in JDAA.
    std::uint8_t AlphaFilter = 0;
    std::uint8_t AlphaInterlacing = 0;
};

/// The data of a frame's chunks; empty where it has none.
struct TFrameInfo {
    bool IsJng = false;
    PngHeader IHDR;
    JngHeader JHDR;
    Bytes Palette;
    Bytes Transparency;
    Bytes Background;
    /// The iCCP chunk: the profile's name, its compression method and the compressed profile.
    Bytes ColorProfile;
    // Each joins all chunks of its type.
    Bytes IDAT;
    Bytes JDAT;
    Bytes JDAA;
};

struct ChunkFile {
    FileKind Kind = FileKind::Png;
    // The canvas of an MNG.
    int FrameWidth = 0;
    int FrameHeight = 0;
    std::vector<TFrameInfo> Frames;
};

/// Checksums are not verified. The file may end after any chunk, but not within one that is needed.
ChunkFile ReadChunks(ByteReader& in);
void WriteChunks(ByteWriter& out, const ChunkFile& file);

} // namespace imaging

// What several codecs do to the rows of a file. The caller answers for the sizes of the buffers.
#pragma once

#include "ImageLib/pixels/ImagingFormats.h"

namespace imaging {

/// Gives each field of 1, 2 or 4 bits a byte of its own, unscaled. The leftmost pixel lies in the
/// highest bits, and the source's rows are `lineSize` bytes apart.
void Convert1To8(const std::uint8_t* source, std::uint8_t* target, int width, int height,
                 std::size_t lineSize);
void Convert2To8(const std::uint8_t* source, std::uint8_t* target, int width, int height,
                 std::size_t lineSize);
void Convert4To8(const std::uint8_t* source, std::uint8_t* target, int width, int height,
                 std::size_t lineSize);
/// The one of the three that `bits` names.
void ConvertBitsTo8(int bits, const std::uint8_t* source, std::uint8_t* target, int width, int height,
                    std::size_t lineSize);

void RemovePadBytes(const std::uint8_t* source, std::uint8_t* target, int width, int height,
                    int bytesPerPixel, std::size_t pitch);

/// For a format whose channels are whole samples.
int BytesPerChannel(const TImageFormatInfo& info);

/// Where in a pixel the sample of a plane lies, in bytes. Planes run red, green, blue, alpha, and the
/// samples of a pixel blue, green, red, alpha.
int OffsetOfPlane(const TImageFormatInfo& info, int plane);

/// Exchanges the first and the third sample of each pixel, in a format of three or four whole samples.
void SwapRedBlue(ByteSpan pixels, const TImageFormatInfo& info);

/// Turns L*a*b* in the places of red, green and blue, encoded as `LabToRGB` takes it, into sRGB, in a
/// format of three or four samples of 8 or 16 bits. Alpha stays as it is.
void LabPixelsToRGB(ByteSpan pixels, const TImageFormatInfo& info);

/// Whether any A1R5G5B5 pixel has its alpha bit set.
bool Has16BitImageAlpha(ByteView pixels);
/// Whether any A8R8G8B8 pixel has an alpha above zero.
bool Has32BitImageAlpha(ByteView pixels);

} // namespace imaging

// Small routines that the core and the codecs share.
#pragma once

#include "ImageLib/pixels/ImagingTypes.h"

#include <string_view>

namespace imaging {

/// The extension without its dot; a name that ends in a dot gives the dot.
std::string_view GetFileExt(std::string_view name);

/// "*" stands for any run of characters, "?" for one, or for none at the end of the name. An empty
/// mask matches every name.
bool MatchFileNameMask(std::string_view name, std::string_view mask, bool caseSensitive);

/// Reverse the bytes of each whole 16-bit or 32-bit value.
void SwapEndianWord(ByteSpan values);
void SwapEndianLongWord(ByteSpan values);

/// Continues the CRC-32 of ISO 3309, which starts with all bits set and is inverted at the end.
void CalcCrc32(std::uint32_t& crc, ByteView bytes);

/// Repeat the value; a last one that does not fit is cut short.
void FillMemoryByte(ByteSpan memory, std::uint8_t value);
void FillMemoryWord(ByteSpan memory, std::uint16_t value);
void FillMemoryLongWord(ByteSpan memory, std::uint32_t value);

/// How many levels lead from this size down to 1 x 1; 0 for an empty size.
int GetNumMipMapLevels(int width, int height);
/// How many slices a volume has on all its mipmap levels together.
int GetVolumeLevelCount(int depth, int mipMaps);

// After clipping, a width or height of zero or less means that nothing is left.

void ClipRectBounds(Region& region, TRect clip);
/// Clips the source against its image and the target against `clip`, moving both alike.
void ClipCopyBounds(Region& from, Point& to, int sourceWidth, int sourceHeight, TRect clip);
/// The same for regions of different sizes: what one loses, the other loses to scale.
void ClipStretchBounds(Region& from, Region& to, int sourceWidth, int sourceHeight, TRect clip);

bool IsOneOf(int value, std::initializer_list<int> choices);

} // namespace imaging

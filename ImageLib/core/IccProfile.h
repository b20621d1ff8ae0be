// Embedded colour profiles: which of a source's to keep, and where one fits a save. A profile is
// carried as the source stored it and never applied to the pixels.
#pragma once

#include "ImageLib/core/ImageData.h"

#include <string>

namespace imaging {

/// The profile that the bytes begin with, cut to the size that its header gives. Empty when that
/// size is less than a header and a tag count or more than there is, or when the signature is not
/// "acsp", the rendering intent is unknown or a tag lies outside the profile: no profile is better
/// than a wrong one.
Bytes CheckedIccProfile(ByteView bytes);

/// The image's profile when it describes pixels such as the image's: gray ones for a gray format or
/// a single channel, colour ones for the rest. Otherwise, as for a CMYK profile, nothing.
ByteView FittingIccProfile(const TImageData& image);

/// The profile's description when it can name a PNG chunk as it stands: 1 to 79 printable Latin-1
/// characters, without blanks at either end or two in a row. Otherwise empty.
std::string IccProfileDescription(ByteView profile);

} // namespace imaging

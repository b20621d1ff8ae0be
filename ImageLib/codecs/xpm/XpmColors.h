#pragma once

#include "ImageLib/pixels/ImagingTypes.h"

#include <string_view>

namespace imaging::xpm {

/// "#" with hexadecimal digits, or a name in any case and without blanks. "None", like every other
/// name that is no colour's, gives transparent black.
TColor32 ParseColor(std::string_view text);

} // namespace imaging::xpm

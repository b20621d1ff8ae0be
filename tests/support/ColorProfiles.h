// Colour profiles for the tests: the real ones that the system's packages install, and what another
// program finds embedded in a file.
#pragma once

#include "platform/base/Bytes.h"

#include <filesystem>

namespace support {

/// Where icc-profiles-free, colord-data and ghostscript put their profiles.
inline const std::filesystem::path ProfileFolder = "/usr/share/color/icc";

/// An RGB profile of Adobe RGB (1998).
inline const std::filesystem::path AdobeRgbProfile = ProfileFolder / "colord/AdobeRGB1998.icc";
inline const std::filesystem::path CmykProfile = ProfileFolder / "ghostscript/default_cmyk.icc";
inline const std::filesystem::path GrayProfile = ProfileFolder / "Gray.icc";

/// A real profile grown to the size by a private tag at its end, with its size, its tag table and
/// its offsets made right, and its ID cleared as for one that was never summed up.
platform::Bytes GrownProfile(const std::filesystem::path& profile, std::size_t size);

/// The profile that exiftool finds embedded in the file; empty when there is none.
platform::Bytes EmbeddedProfile(const std::filesystem::path& file);

} // namespace support

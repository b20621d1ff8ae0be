// Colour profiles for the tests: the real ones that the system's packages install, and what another
// program finds embedded in a file.
#pragma once

#include "platform/base/Bytes.h"

#include <filesystem>
#include <utility>
#include <vector>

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

/// A real profile with one field of its header or its tag table spoilt, so that colour-managed
/// readers refuse it.
struct DamagedProfile {
    const char* Damage;
    platform::Bytes Profile;
};

/// The profile damaged in each such way, one at a time: its signature, its rendering intent, its
/// tag count, and its first tag's offset, beyond the end or so large that it wraps around 32 bits.
std::vector<DamagedProfile> DamagedProfiles(const std::filesystem::path& profile);

/// The profiles that exiftool finds embedded in the files, all read in one run; empty where there
/// is none.
std::vector<platform::Bytes> EmbeddedProfiles(const std::vector<std::filesystem::path>& files);

/// Has exiftool embed each profile into its file as it stands, all in one run: ImageMagick and
/// libpng refuse to write a damaged one. Throws when exiftool stores other bytes.
void EmbedProfiles(const std::vector<std::pair<std::filesystem::path, platform::Bytes>>& profiles);

} // namespace support

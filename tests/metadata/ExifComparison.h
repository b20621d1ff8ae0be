// Judges, with exiftool, whether a JPEG carried the Exif block and maker note of its source whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace metadata {

struct CarriedPhoto {
    std::filesystem::path Source;
    std::filesystem::path Output;
};

/// What each output lost, cut, changed, wrote twice or broke of its source's Exif block, one line each;
/// empty for an output that carried it whole. Every value of the source must be there with the same
/// bytes, preview images and the thumbnail too, but for the pixel dimensions and the Software, which is
/// either the program's or the source's own. No value of 64 bytes or more may stand in the output's
/// Exif segment more often than in the source's, and exiftool's validation may find nothing that it did
/// not find in the source. A pointer to a directory that stands outside its usual directory names what
/// the usual one names, as it did in the source, or is left out.
/// All the photos are read by one run of exiftool.
std::vector<std::string> FaultsOfCarriedExif(const std::vector<CarriedPhoto>& photos,
                                             std::string_view program);

/// The data of a JPEG's first Exif segment, with its "Exif" header; empty without one.
std::string ExifSegmentOf(const std::string& jpeg);

} // namespace metadata

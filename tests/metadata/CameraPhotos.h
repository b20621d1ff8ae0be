// Exif segments as some cameras leave them, written byte by byte, for photos whose metadata only
// just fits into its segment.
#pragma once

#include <string>

namespace metadata {

/// The data of a Nikon photo's Exif segment, big-endian, whose maker note carries a TIFF header of
/// its own; behind the note, a UserComment fills the segment to 65,090 bytes. `thumbnail` is a
/// JPEG, which follows the comment.
std::string NikonExifWithLongComment(const std::string& thumbnail);
/// The same photo without a comment, whose thumbnail is brought to about 61,000 bytes, so that the
/// segment holds 65,450.
std::string NikonExifWithLargeThumbnail(const std::string& thumbnail);
/// The data of a Canon photo's Exif segment, little-endian, whose maker note is declared 106 bytes
/// long while its third value, the lens, lies behind a UserComment of 40,000 bytes that follows
/// the note.
std::string CanonExifWithLensBehindTheComment();

/// The JPEG with the segment's data in an APP1 segment behind its JFIF segment.
std::string WithExif(const std::string& jpeg, const std::string& exif);

} // namespace metadata

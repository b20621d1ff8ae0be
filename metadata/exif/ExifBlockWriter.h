#pragma once

#include "metadata/exif/CustomExifData.h"

namespace metadata {

/// Most maker notes hold offsets that count from the start of the Exif block, and break when moved.
enum class TMakerNotePlacement : std::uint8_t {
    Restore,       ///< Where it was loaded, or where it lay before a recorded move.
    Keep,          ///< Where it was loaded.
    MoveAndRecord, ///< Among the other values; ExifTag::MakerNoteShift tells how far it moved.
    Move,
};

/// Lays the sections out as an Exif block, with its "Exif" header, and updates the tags that hold
/// offsets to match. The thumbnail section is written only together with a thumbnail.
platform::Bytes BuildExifBlock(TCustomExifData& data, platform::ByteView thumbnail,
                               TMakerNotePlacement placement);

} // namespace metadata

#pragma once

#include "metadata/exif/CustomExifData.h"

namespace metadata {

/// The maker note's section is never one of them: it travels as the value of its tag.
inline constexpr std::array WrittenSectionKinds{TExifSectionKind::General, TExifSectionKind::Details,
                                                TExifSectionKind::Interop, TExifSectionKind::GPS,
                                                TExifSectionKind::Thumbnail};

/// Most maker notes hold offsets that count from the start of the Exif block, and break when moved.
enum class TMakerNotePlacement : std::uint8_t {
    Restore,       ///< Where it was loaded, or where it lay before a recorded move.
    Keep,          ///< Where it was loaded.
    MoveAndRecord, ///< Among the other values; ExifTag::MakerNoteShift tells how far it moved.
    Move,
};

enum class TExifBlockLayout : std::uint8_t {
    /// Each section whole, in the order of their kinds: a section that a kept maker note is in the
    /// way of goes behind it.
    InKindOrder,
    /// Each directory and each value at the first place where it fits, so that the room in front
    /// of a kept maker note is used.
    IntoGaps,
    /// Each directory and each value back in its room in the loaded block where it still fits
    /// there, the rest into gaps: a block that fitted its segment and gained nothing fits again.
    AsLoaded,
};

/// Lays the sections out as an Exif block, with its "Exif" header, and updates the tags that hold
/// offsets to match. The thumbnail section is written only together with a thumbnail.
platform::Bytes BuildExifBlock(TCustomExifData& data, platform::ByteView thumbnail,
                               TMakerNotePlacement placement, TExifBlockLayout layout);

} // namespace metadata

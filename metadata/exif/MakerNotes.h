// A maker note is a camera maker's private block, mostly a directory behind a header of its own.
// It is parsed for reading only; saving writes the bytes that were loaded.
#pragma once

#include "metadata/exif/ExifSection.h"

namespace metadata {

enum class TMakerNoteClass : std::uint8_t {
    TUnrecognizedMakerNote,
    THeaderlessMakerNote,
    TNikonType2MakerNote,
    TCanonMakerNote,
    TSonyMakerNote,
    TNikonType1MakerNote,
    TNikonType3MakerNote,
    TPanasonicMakerNote,
};

/// What the offsets inside a maker note count from.
enum class TExifDataOffsetsBase : std::uint8_t { ExifHeader, MakerNoteStart, OwnTiffHeader };

/// `tag` belongs to a details section.
bool FormatMatches(TMakerNoteClass makerNoteClass, const TExifTag& tag);
TMakerNoteClass ChooseMakerNoteClass(const TExifTag& tag);
bool IsHeaderless(TMakerNoteClass makerNoteClass);

/// The bytes close behind a maker note that travel with one that is declared too short.
inline constexpr std::int64_t MakerNoteMargin = 256;

/// Where a value lies, counted from the maker note's first byte; the end is not part of it.
struct TMakerNoteValue {
    std::int64_t Start = 0;
    std::int64_t End = 0;
};

/// What travels behind the declared end of a maker note.
struct TMakerNoteOverhang {
    /// The bytes behind the declared end as loaded, up to the last value the note names or the
    /// margin's end; the note is parsed over all of them.
    platform::Bytes Data;
    /// Whether the note holds a directory that could be read whole, so that its values are known.
    bool LayoutKnown = false;
    /// The values that the note names there, counted from its first byte.
    std::vector<TMakerNoteValue> Named;
    /// The runs of `Data` that belong to the note, counted from its first byte, in order: what
    /// nothing else of the block accounts for, and the block's values that the note names too. The
    /// rest are the block's own directories and values, written in their own room and once.
    std::vector<TMakerNoteValue> Runs;
};

/// Some cameras declare their maker note too short. When its directory refers to what follows it
/// in the block, gives the bytes up to the last value it refers to, and at least the margin, which
/// must then travel with it.
TMakerNoteOverhang ReadMakerNoteOverhang(TMakerNoteClass makerNoteClass, const TExifTag& tag,
                                         const TTiffInfo& block);

class TExifMakerNote {
public:
    /// Parses the maker note of the section's owner into the section. Throws EInvalidMakerNoteFormat
    /// when there is none of that class; one that holds no directory leaves the section empty.
    TExifMakerNote(TMakerNoteClass makerNoteClass, TExifSection& section);

    TExifSection& Tags() const { return tags_; }
    std::endian ByteOrder() const { return byteOrder_; }
    TExifDataOffsetsBase DataOffsetsBase() const { return offsetsBase_; }

private:
    TExifSection& tags_;
    std::endian byteOrder_;
    TExifDataOffsetsBase offsetsBase_ = TExifDataOffsetsBase::ExifHeader;
};

} // namespace metadata

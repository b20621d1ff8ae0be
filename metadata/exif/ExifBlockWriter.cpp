#include "metadata/exif/ExifBlockWriter.h"

#include "metadata/jpeg/ReaderWriter.Exif.StreamHelper.h"
#include "platform/base/Checked.h"

#include <unordered_map>
#include <unordered_set>

namespace metadata {

using namespace platform;
using enum TExifSectionKind;

namespace {

struct SubDirectory {
    TExifSectionKind Kind;
    TExifSectionKind Holder;
    TExifTagID Pointer;
};

/// Inner ones first, since a pointer can be the only tag of its holder.
constexpr SubDirectory SubDirectories[] = {
    {Interop, Details, ExifTag::InteropOffset},
    {Details, General, ExifTag::DetailsOffset},
    {GPS, General, ExifTag::GPSOffset},
};

constexpr std::uint16_t JPEGCompression = 6;

std::int64_t DirectorySize(const TExifSection& section)
{
    return TiffDirectorySize(section.Count());
}

std::int32_t ShiftIn(const TExifTag& tag)
{
    return LoadLE<std::int32_t>(tag.Data().data());
}

void SetShiftIn(TExifTag& tag, std::int64_t shift)
{
    std::array<std::uint8_t, sizeof(std::int32_t)> bytes{};
    StoreLE(bytes.data(), static_cast<std::int32_t>(shift));
    tag.OverwriteData(bytes);
}

void WriteTagData(const TExifTag& tag, Stream& stream, std::endian order)
{
    Bytes data(tag.Data().begin(), tag.Data().end());
    ConvertByteOrder(data, tag.DataType(), order);
    data.resize(std::max<std::size_t>(data.size(), TiffInlineSize));
    stream.Write(data);
}

void WriteTagEntry(const TExifTag& tag, Stream& stream, std::endian order, std::int64_t valueOffset)
{
    WriteWord(stream, tag.ID(), order);
    WriteWord(stream, static_cast<std::uint16_t>(tag.DataType()), order);
    WriteLongInt(stream, tag.ElementCount(), order);
    if (tag.DataSize() > TiffInlineSize)
        WriteLongInt(stream, CheckedCast<std::int32_t>(valueOffset), order);
    else
        WriteTagData(tag, stream, order);
}

class BlockWriter {
public:
    BlockWriter(TCustomExifData& data, ByteView thumbnail) : data_(data), thumbnail_(thumbnail) {}

    Bytes Build(TMakerNotePlacement placement, TExifBlockLayout layout)
    {
        PlanMakerNote(placement);
        AddPointerTags();
        if (layout == TExifBlockLayout::InKindOrder)
            PlaceSections();
        else
            PlaceIntoGaps(layout == TExifBlockLayout::AsLoaded);
        FillPointerTags();

        WriteHeader();
        // First, so that a directory or value back in its room writes itself over what the note
        // names of it.
        if (keepsMakerNote_)
            WriteKeptMakerNote();
        for (const TExifSectionKind kind : WrittenSectionKinds)
            if (IsWritten(kind))
                WriteSection(kind);
        WriteUnaccountedBytes();
        return block_.TakeData();
    }

private:
    struct Extent {
        std::int64_t Start = 0;
        std::int64_t End = 0;
    };

    void PlanMakerNote(TMakerNotePlacement placement);
    void RestoreMakerNote();
    void FindValuesInKeptMakerNote();
    void AddPointerTags();
    void PlaceSections();
    void PlaceIntoGaps(bool atHome);
    std::int64_t FreeOffset(std::int64_t from, std::int64_t size) const;
    void Take(std::int64_t offset, std::int64_t size);
    void FillPointerTags();
    void WriteHeader();
    void WriteSection(TExifSectionKind kind);
    void WriteUnaccountedBytes();
    void TakeWhatTheMakerNoteNames();
    void WriteKeptMakerNote();
    void WriteValue(const TExifTag& tag);
    Bytes MovedOverhang() const;
    void RecordMakerNoteAt(std::int64_t offset);

    bool IsWritten(TExifSectionKind kind) const
    {
        return kind == Thumbnail ? !thumbnail_.empty()
                                 : kind == General || data_.GetSection(kind).Count() > 0;
    }

    bool IsKept(const TExifTag& tag) const { return &tag == makerNote_ && keepsMakerNote_; }
    bool IsInMakerNote(const TExifTag& tag) const { return inMakerNote_.contains(&tag); }

    /// What the tag takes outside its directory, where no other value lies.
    std::int64_t ValueSize(const TExifTag& tag) const
    {
        if (tag.DataSize() <= TiffInlineSize || IsKept(tag) || IsInMakerNote(tag))
            return 0;
        return tag.DataSize() + (&tag == makerNote_ ? std::ssize(data_.MakerNoteOverhang().Data) : 0);
    }

    std::int64_t ValueOffset(const TExifTag& tag) const
    {
        if (IsKept(tag) || IsInMakerNote(tag))
            return tag.LoadedDataOffset();
        const auto found = valueOffsets_.find(&tag);
        return found == valueOffsets_.end() ? 0 : found->second;
    }

    std::int64_t MakerNoteRoom() const
    {
        return makerNote_->InitialDataSize() + std::ssize(data_.MakerNoteOverhang().Data);
    }

    std::vector<TMakerNoteValue> CarriedRuns() const;

    /// The bytes of a kept maker note with the note at `start`: its declared bytes, and those of the
    /// runs behind them, in order. Runs that touch are one extent, so that a value across their
    /// border lies in it.
    std::vector<Extent> MakerNoteExtents(std::int64_t start, const std::vector<TMakerNoteValue>& runs) const
    {
        std::vector<Extent> extents{{start, start + makerNote_->InitialDataSize()}};
        for (const TMakerNoteValue& run : runs) {
            if (start + run.Start == extents.back().End)
                extents.back().End = start + run.End;
            else
                extents.push_back({start + run.Start, start + run.End});
        }
        return extents;
    }

    /// A loaded value goes back only into the room that it had.
    static std::optional<std::int64_t> HomeOf(const TExifTag& tag, std::int64_t size)
    {
        if (tag.LoadedDataOffset() < TiffHeaderSize || tag.InitialDataSize() <= TiffInlineSize ||
            size > tag.InitialDataSize())
            return std::nullopt;
        return tag.LoadedDataOffset();
    }

    static std::optional<std::int64_t> HomeOf(const std::optional<TLoadedRoom>& room, std::int64_t size)
    {
        // A damaged block may claim to keep something in its header.
        if (!room || room->Offset < TiffHeaderSize || size > room->Size)
            return std::nullopt;
        return room->Offset;
    }

    std::int64_t ThumbnailOffset() const { return thumbnailOffset_; }
    /// What the thumbnail takes outside the kept maker note's bytes.
    std::int64_t ThumbnailSize() const { return thumbnailInMakerNote_ ? 0 : std::ssize(thumbnail_); }
    void SeekTo(std::int64_t offset) { block_.SetPosition(std::ssize(ExifHeader) + offset); }

    TCustomExifData& data_;
    ByteView thumbnail_;
    MemoryStream block_;
    std::array<std::int64_t, WrittenSectionKinds.size()> directoryOffsets_{};
    std::unordered_map<const TExifTag*, std::int64_t> valueOffsets_;
    std::int64_t thumbnailOffset_ = 0;
    /// What nothing placed may cover: the kept maker note, the loaded bytes that no directory
    /// accounts for, and what has been placed already; in the order of their starts.
    std::vector<Extent> taken_;

    TExifTag* makerNote_ = nullptr; ///< Only one that was loaded, and so has a place to keep.
    bool keepsMakerNote_ = false;
    TExifTag* shiftToRecord_ = nullptr;
    /// Values that the kept maker note's bytes already hold where they were loaded.
    std::unordered_set<const TExifTag*> inMakerNote_;
    bool thumbnailInMakerNote_ = false;
    /// Pointers that stand in another directory than the one that usually holds them.
    std::vector<std::pair<TExifTag*, TExifSectionKind>> strayPointers_;
};

std::vector<TMakerNoteValue> BlockWriter::CarriedRuns() const
{
    // All that travels behind the note's declared end: its own runs, and all that it names, in the
    // block's own rooms too.
    const TMakerNoteOverhang& overhang = data_.MakerNoteOverhang();
    std::vector<TMakerNoteValue> runs = overhang.Runs;
    for (const TMakerNoteValue& named : overhang.Named)
        runs.push_back({std::max(named.Start, makerNote_->InitialDataSize()), named.End});
    std::ranges::sort(runs, {}, &TMakerNoteValue::Start);
    std::vector<TMakerNoteValue> merged;
    for (const TMakerNoteValue& run : runs) {
        if (!merged.empty() && run.Start <= merged.back().End)
            merged.back().End = std::max(merged.back().End, run.End);
        else
            merged.push_back(run);
    }
    return merged;
}

void BlockWriter::PlanMakerNote(TMakerNotePlacement placement)
{
    TExifTag* note = data_.Details().Find(ExifTag::MakerNote);
    if (!note || note->LoadedDataOffset() == 0 || note->DataSize() <= TiffInlineSize ||
        placement >= TMakerNotePlacement::Move)
        return;
    makerNote_ = note;

    // One that has grown, or that claims to lie in the header, would overwrite its neighbours.
    keepsMakerNote_ = placement != TMakerNotePlacement::MoveAndRecord &&
                      note->DataSize() <= note->InitialDataSize() &&
                      note->LoadedDataOffset() >= TiffHeaderSize;
    if (!keepsMakerNote_)
        shiftToRecord_ = &data_.Details().AddOrUpdateTag(ExifTag::MakerNoteShift, TExifDataType::SLong, 1);
    else if (placement == TMakerNotePlacement::Restore)
        RestoreMakerNote();
    if (!keepsMakerNote_)
        return;

    // Nothing may cover what the note names, wherever that lies: in front of it, behind it or far
    // from it, and for a note of an unknown layout, anything of the block.
    taken_ = MakerNoteExtents(makerNote_->LoadedDataOffset(), data_.MakerNoteOverhang().Runs);
    for (const TLoadedBytes& run : data_.LoadedLayout().Unaccounted)
        taken_.push_back({run.Offset, run.Offset + std::ssize(run.Data)});
    std::ranges::sort(taken_, {}, &Extent::Start);
    FindValuesInKeptMakerNote();
}

void BlockWriter::RestoreMakerNote()
{
    TExifTag* shift = data_.Details().Find(ExifTag::MakerNoteShift, {TExifDataType::SLong});
    if (!shift || shift->ElementCount() != 1)
        return;
    const std::int64_t origin = makerNote_->LoadedDataOffset() - ShiftIn(*shift);
    const std::int64_t end = origin + MakerNoteRoom();
    // Back where it came from, it would cover what the note names where it lies now.
    const std::vector<Extent> extents = MakerNoteExtents(origin, CarriedRuns());
    const bool covers = std::ranges::any_of(data_.LoadedLayout().Unaccounted, [&](const TLoadedBytes& run) {
        return std::ranges::any_of(extents, [&](const Extent& extent) {
            return extent.Start < run.Offset + std::ssize(run.Data) && run.Offset < extent.End;
        });
    });
    if (origin >= TiffHeaderSize && std::cmp_less_equal(std::ssize(ExifHeader) + end, MaxSegmentDataSize) &&
        !covers) {
        makerNote_->SetLoadedDataOffset(origin);
        SetShiftIn(*shift, 0);
    }
}

void BlockWriter::FindValuesInKeptMakerNote()
{
    // A value of the block that the note names as well holds bytes that the note keeps at the very
    // offset where they were loaded. Written once more, it may no longer fit into the segment.
    Bytes kept(makerNote_->Data().begin(), makerNote_->Data().end());
    const ByteView overhang = data_.MakerNoteOverhang().Data;
    kept.insert(kept.end(), overhang.begin(), overhang.end());
    const std::int64_t start = makerNote_->LoadedDataOffset();
    const std::vector<Extent> extents = MakerNoteExtents(start, CarriedRuns());
    const auto holds = [&](std::int64_t offset, ByteView value) {
        const std::int64_t at = offset - start;
        const std::int64_t end = offset + std::ssize(value);
        return at >= 0 && at + std::ssize(value) <= std::ssize(kept) &&
               std::ranges::any_of(
                   extents,
                   [&](const Extent& extent) { return extent.Start <= offset && end <= extent.End; }) &&
               std::ranges::equal(value, ByteView(kept).subspan(at, value.size()));
    };
    for (const TExifSectionKind kind : WrittenSectionKinds) {
        for (const TExifTag& tag : data_.GetSection(kind)) {
            if (&tag == makerNote_ || tag.DataSize() <= TiffInlineSize || tag.LoadedDataOffset() == 0)
                continue;
            Bytes value(tag.Data().begin(), tag.Data().end());
            ConvertByteOrder(value, tag.DataType(), data_.ByteOrder());
            if (holds(tag.LoadedDataOffset(), value))
                inMakerNote_.insert(&tag);
        }
    }
    // A thumbnail that the note names as one of its previews.
    if (const auto& room = data_.LoadedLayout().Thumbnail; room && !thumbnail_.empty()) {
        if (holds(room->Offset, thumbnail_)) {
            thumbnailInMakerNote_ = true;
            thumbnailOffset_ = room->Offset;
        }
    }
}

void BlockWriter::AddPointerTags()
{
    for (const auto& [kind, holder, pointer] : SubDirectories) {
        if (IsWritten(kind))
            data_.GetSection(holder).AddOrUpdateTag(pointer, TExifDataType::Long, 1);
        else
            data_.GetSection(holder).RemoveTags({pointer});
        // Readers follow a pointer in whatever directory it stands, so one left with the loaded
        // offset would name bytes that now hold something else.
        for (const TExifSectionKind other : WrittenSectionKinds) {
            TExifSection& section = data_.GetSection(other);
            if (other == holder || !section.Find(pointer))
                continue;
            if (IsWritten(kind))
                strayPointers_.emplace_back(&section.AddOrUpdateTag(pointer, TExifDataType::Long, 1), kind);
            else
                section.RemoveTags({pointer});
        }
    }
    if (IsWritten(Thumbnail)) {
        TExifSection& section = data_.GetSection(Thumbnail);
        section.SetWordValue(ExifTag::Compression, 0, JPEGCompression);
        section.SetLongWordValue(ExifTag::ThumbnailSize, 0, CheckedCast<std::uint32_t>(thumbnail_.size()));
        section.AddOrUpdateTag(ExifTag::ThumbnailOffset, TExifDataType::Long, 1);
    }
}

std::int64_t BlockWriter::FreeOffset(std::int64_t from, std::int64_t size) const
{
    // In the order of their starts, an extent passed once cannot be met again.
    std::int64_t offset = from;
    for (const Extent& taken : taken_)
        if (offset + size > taken.Start && offset < taken.End)
            offset = taken.End;
    return offset;
}

void BlockWriter::Take(std::int64_t offset, std::int64_t size)
{
    const auto behind = std::ranges::upper_bound(taken_, offset, {}, &Extent::Start);
    taken_.insert(behind, {offset, offset + size});
}

void BlockWriter::PlaceSections()
{
    // Each section as one piece: its directory, then its values in entry order.
    TakeWhatTheMakerNoteNames();
    std::int64_t offset = TiffHeaderSize;
    for (const TExifSectionKind kind : WrittenSectionKinds) {
        if (!IsWritten(kind))
            continue;
        const TExifSection& section = data_.GetSection(kind);
        std::int64_t size = DirectorySize(section) + (kind == Thumbnail ? ThumbnailSize() : 0);
        for (const TExifTag& tag : section)
            size += ValueSize(tag);
        offset = FreeOffset(offset, size);

        directoryOffsets_[IndexOf(kind)] = offset;
        offset += DirectorySize(section);
        for (const TExifTag& tag : section) {
            valueOffsets_[&tag] = offset;
            offset += ValueSize(tag);
        }
        if (kind == Thumbnail && ThumbnailSize() > 0) {
            thumbnailOffset_ = offset;
            offset += ThumbnailSize();
        }
    }
}

void BlockWriter::PlaceIntoGaps(bool atHome)
{
    // Each directory and each value on its own, at the first place where it fits: the room in
    // front of a kept maker note takes what it can hold.
    struct Piece {
        std::int64_t Size;
        std::optional<std::int64_t> Home;
        std::int64_t* Offset;
    };
    std::vector<Piece> pieces;
    const TLoadedLayout& loaded = data_.LoadedLayout();
    for (const TExifSectionKind kind : WrittenSectionKinds) {
        if (!IsWritten(kind))
            continue;
        const TExifSection& section = data_.GetSection(kind);
        const std::int64_t size = DirectorySize(section);
        pieces.push_back(
            {size, HomeOf(loaded.Directories[IndexOf(kind)], size), &directoryOffsets_[IndexOf(kind)]});
        for (const TExifTag& tag : section)
            if (const std::int64_t valueSize = ValueSize(tag); valueSize > 0)
                pieces.push_back({valueSize, HomeOf(tag, valueSize), &valueOffsets_[&tag]});
        if (kind == Thumbnail && ThumbnailSize() > 0)
            pieces.push_back({ThumbnailSize(), HomeOf(loaded.Thumbnail, ThumbnailSize()), &thumbnailOffset_});
    }

    // Every home is claimed before anything looks for a gap, or a gap could take a home.
    std::vector<Piece*> homeless;
    for (Piece& piece : pieces) {
        if (atHome && piece.Home && FreeOffset(*piece.Home, piece.Size) == *piece.Home) {
            *piece.Offset = *piece.Home;
            Take(*piece.Home, piece.Size);
        } else {
            homeless.push_back(&piece);
        }
    }
    TakeWhatTheMakerNoteNames();
    for (Piece* piece : homeless) {
        *piece->Offset = FreeOffset(TiffHeaderSize, piece->Size);
        Take(*piece->Offset, piece->Size);
    }
}

void BlockWriter::TakeWhatTheMakerNoteNames()
{
    // A directory or value of the block back in its room writes the bytes that the note names of it
    // itself. Anything that moves must leave them to the note, as they were.
    if (!keepsMakerNote_)
        return;
    for (const Extent& extent : MakerNoteExtents(makerNote_->LoadedDataOffset(), CarriedRuns()))
        Take(extent.Start, extent.End - extent.Start);
}

void BlockWriter::FillPointerTags()
{
    for (const auto& [kind, holder, pointer] : SubDirectories)
        if (IsWritten(kind))
            data_.GetSection(holder).SetLongWordValue(pointer, 0, directoryOffsets_[IndexOf(kind)]);
    for (const auto& [tag, kind] : strayPointers_)
        tag->Section()->SetLongWordValue(tag->ID(), 0, directoryOffsets_[IndexOf(kind)]);
    if (IsWritten(Thumbnail))
        data_.GetSection(Thumbnail).SetLongWordValue(ExifTag::ThumbnailOffset, 0, ThumbnailOffset());
}

void BlockWriter::WriteHeader()
{
    block_.Write(AsBytes(ExifHeader));
    block_.Write(AsBytes(ByteOrderMark(data_.ByteOrder())));
    WriteWord(block_, TiffMagic, data_.ByteOrder());
    WriteLongWord(block_, directoryOffsets_[IndexOf(General)], data_.ByteOrder());
}

void BlockWriter::WriteSection(TExifSectionKind kind)
{
    const TExifSection& section = data_.GetSection(kind);
    const std::endian order = data_.ByteOrder();
    SeekTo(directoryOffsets_[IndexOf(kind)]);
    WriteWord(block_, CheckedCast<std::uint16_t>(section.Count()), order);

    for (const TExifTag& tag : section) {
        // The shift's tag has the higher ID, so its entry is still to come.
        if (&tag == makerNote_ && shiftToRecord_)
            RecordMakerNoteAt(ValueOffset(tag));
        WriteTagEntry(tag, block_, order, ValueOffset(tag));
    }
    WriteLongWord(block_, kind == General && IsWritten(Thumbnail) ? directoryOffsets_[IndexOf(Thumbnail)] : 0,
                  order);

    for (const TExifTag& tag : section) {
        if (ValueSize(tag) > 0) {
            SeekTo(ValueOffset(tag));
            WriteValue(tag);
        }
    }
    if (kind == Thumbnail && ThumbnailSize() > 0) {
        SeekTo(ThumbnailOffset());
        block_.Write(thumbnail_);
    }
}

void BlockWriter::WriteUnaccountedBytes()
{
    if (!keepsMakerNote_)
        return;
    for (const TLoadedBytes& run : data_.LoadedLayout().Unaccounted) {
        SeekTo(run.Offset);
        block_.Write(run.Data);
    }
}

void BlockWriter::WriteKeptMakerNote()
{
    const std::int64_t start = makerNote_->LoadedDataOffset();
    SeekTo(start);
    WriteTagData(*makerNote_, block_, data_.ByteOrder());
    const ByteView overhang = data_.MakerNoteOverhang().Data;
    for (const TMakerNoteValue& run : CarriedRuns()) {
        SeekTo(start + run.Start);
        block_.Write(overhang.subspan(run.Start - makerNote_->InitialDataSize(), run.End - run.Start));
    }
}

void BlockWriter::WriteValue(const TExifTag& tag)
{
    WriteTagData(tag, block_, data_.ByteOrder());
    if (&tag == makerNote_)
        block_.Write(MovedOverhang());
}

Bytes BlockWriter::MovedOverhang() const
{
    // The block's own directories and values among it are written in their own room, and a second
    // copy would only be stale.
    const ByteView overhang = data_.MakerNoteOverhang().Data;
    Bytes moved(overhang.size());
    for (const TMakerNoteValue& run : CarriedRuns()) {
        const std::int64_t from = run.Start - makerNote_->InitialDataSize();
        std::copy_n(overhang.begin() + from, run.End - run.Start, moved.begin() + from);
    }
    return moved;
}

void BlockWriter::RecordMakerNoteAt(std::int64_t offset)
{
    // The shift and the offset change together, or a second save would count the move twice.
    SetShiftIn(*shiftToRecord_, ShiftIn(*shiftToRecord_) + offset - makerNote_->LoadedDataOffset());
    makerNote_->SetLoadedDataOffset(offset);
}

} // namespace

Bytes BuildExifBlock(TCustomExifData& data, ByteView thumbnail, TMakerNotePlacement placement,
                     TExifBlockLayout layout)
{
    return BlockWriter(data, thumbnail).Build(placement, layout);
}

} // namespace metadata

#include "metadata/exif/ExifBlockWriter.h"

#include "metadata/jpeg/ReaderWriter.Exif.StreamHelper.h"
#include "platform/base/Checked.h"

#include <unordered_map>
#include <unordered_set>

namespace metadata {

using namespace platform;
using enum TExifSectionKind;

namespace {

/// The maker note's section is never one of them: it travels as the value of its tag.
constexpr std::array WrittenKinds{General, Details, Interop, GPS, Thumbnail};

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
    constexpr int CountAndLinkSize = 6;
    return std::int64_t{section.Count()} * TiffEntrySize + CountAndLinkSize;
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
            PlaceIntoGaps();
        FillPointerTags();

        WriteHeader();
        for (const TExifSectionKind kind : WrittenKinds)
            if (IsWritten(kind))
                WriteSection(kind);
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
    void PlaceIntoGaps();
    std::int64_t FreeOffset(std::int64_t from, std::int64_t size) const;
    void FillPointerTags();
    void WriteHeader();
    void WriteSection(TExifSectionKind kind);
    void WriteValue(const TExifTag& tag);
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
        return tag.DataSize() + (&tag == makerNote_ ? std::ssize(data_.MakerNoteOverhang()) : 0);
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
        return makerNote_->InitialDataSize() + std::ssize(data_.MakerNoteOverhang());
    }

    std::int64_t ThumbnailOffset() const { return thumbnailOffset_; }
    void SeekTo(std::int64_t offset) { block_.SetPosition(std::ssize(ExifHeader) + offset); }

    TCustomExifData& data_;
    ByteView thumbnail_;
    MemoryStream block_;
    std::array<std::int64_t, WrittenKinds.size()> directoryOffsets_{};
    std::unordered_map<const TExifTag*, std::int64_t> valueOffsets_;
    std::int64_t thumbnailOffset_ = 0;
    /// What nothing placed may cover: the kept maker note, and the values that it names but no
    /// longer carries, in the order of their starts.
    std::vector<Extent> taken_;

    TExifTag* makerNote_ = nullptr; ///< Only one that was loaded, and so has a place to keep.
    bool keepsMakerNote_ = false;
    TExifTag* shiftToRecord_ = nullptr;
    /// Values that the kept maker note's bytes already hold where they were loaded.
    std::unordered_set<const TExifTag*> inMakerNote_;
};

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

    const std::int64_t start = makerNote_->LoadedDataOffset();
    taken_.push_back({start, start + MakerNoteRoom()});
    for (const auto& [valueStart, valueEnd] : data_.MakerNoteValuesLeftBehind())
        taken_.push_back({start + valueStart, start + valueEnd});
    std::ranges::sort(taken_, {}, &Extent::Start);
    FindValuesInKeptMakerNote();
}

void BlockWriter::RestoreMakerNote()
{
    TExifTag* shift = data_.Details().Find(ExifTag::MakerNoteShift, {TExifDataType::SLong});
    if (!shift || shift->ElementCount() != 1)
        return;
    const std::int64_t origin = makerNote_->LoadedDataOffset() - ShiftIn(*shift);
    const std::int64_t end = std::ssize(ExifHeader) + origin + MakerNoteRoom();
    if (origin >= TiffHeaderSize && std::cmp_less_equal(end, MaxSegmentDataSize)) {
        makerNote_->SetLoadedDataOffset(origin);
        SetShiftIn(*shift, 0);
    }
}

void BlockWriter::FindValuesInKeptMakerNote()
{
    // Cameras place values of the block behind a maker note that they declare too short, so the
    // overhang holds them at the very offset where they were loaded. Written once more, they may
    // no longer fit into the segment.
    Bytes kept(makerNote_->Data().begin(), makerNote_->Data().end());
    kept.insert(kept.end(), data_.MakerNoteOverhang().begin(), data_.MakerNoteOverhang().end());
    const std::int64_t start = makerNote_->LoadedDataOffset();
    for (const TExifSectionKind kind : WrittenKinds) {
        for (const TExifTag& tag : data_.GetSection(kind)) {
            const std::int64_t at = tag.LoadedDataOffset() - start;
            if (&tag == makerNote_ || tag.DataSize() <= TiffInlineSize || tag.LoadedDataOffset() == 0 ||
                at < 0 || at + tag.DataSize() > std::ssize(kept))
                continue;
            Bytes value(tag.Data().begin(), tag.Data().end());
            ConvertByteOrder(value, tag.DataType(), data_.ByteOrder());
            if (std::ranges::equal(value, ByteView(kept).subspan(at, value.size())))
                inMakerNote_.insert(&tag);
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

void BlockWriter::PlaceSections()
{
    // Each section as one piece: its directory, then its values in entry order.
    std::int64_t offset = TiffHeaderSize;
    for (const TExifSectionKind kind : WrittenKinds) {
        if (!IsWritten(kind))
            continue;
        const TExifSection& section = data_.GetSection(kind);
        std::int64_t size = DirectorySize(section) + (kind == Thumbnail ? std::ssize(thumbnail_) : 0);
        for (const TExifTag& tag : section)
            size += ValueSize(tag);
        offset = FreeOffset(offset, size);

        directoryOffsets_[IndexOf(kind)] = offset;
        offset += DirectorySize(section);
        for (const TExifTag& tag : section) {
            valueOffsets_[&tag] = offset;
            offset += ValueSize(tag);
        }
        if (kind == Thumbnail) {
            thumbnailOffset_ = offset;
            offset += std::ssize(thumbnail_);
        }
    }
}

void BlockWriter::PlaceIntoGaps()
{
    // Each directory and each value on its own, at the first place where it fits: the room in
    // front of a kept maker note takes what it can hold.
    const auto place = [this](std::int64_t size) {
        const std::int64_t offset = FreeOffset(TiffHeaderSize, size);
        const auto behind = std::ranges::upper_bound(taken_, offset, {}, &Extent::Start);
        taken_.insert(behind, {offset, offset + size});
        return offset;
    };
    for (const TExifSectionKind kind : WrittenKinds) {
        if (!IsWritten(kind))
            continue;
        const TExifSection& section = data_.GetSection(kind);
        directoryOffsets_[IndexOf(kind)] = place(DirectorySize(section));
        for (const TExifTag& tag : section)
            if (ValueSize(tag) > 0)
                valueOffsets_[&tag] = place(ValueSize(tag));
        if (kind == Thumbnail)
            thumbnailOffset_ = place(std::ssize(thumbnail_));
    }
}

void BlockWriter::FillPointerTags()
{
    for (const auto& [kind, holder, pointer] : SubDirectories)
        if (IsWritten(kind))
            data_.GetSection(holder).SetLongWordValue(pointer, 0, directoryOffsets_[IndexOf(kind)]);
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
    if (kind == Thumbnail) {
        SeekTo(ThumbnailOffset());
        block_.Write(thumbnail_);
    }
    if (kind == Details && keepsMakerNote_) {
        SeekTo(makerNote_->LoadedDataOffset());
        WriteValue(*makerNote_);
    }
}

void BlockWriter::WriteValue(const TExifTag& tag)
{
    WriteTagData(tag, block_, data_.ByteOrder());
    if (&tag == makerNote_)
        block_.Write(data_.MakerNoteOverhang());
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

#include "metadata/exif/ExifBlockWriter.h"

#include "metadata/jpeg/ReaderWriter.Exif.StreamHelper.h"
#include "platform/base/Checked.h"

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

    Bytes Build(TMakerNotePlacement placement)
    {
        PlanMakerNote(placement);
        AddPointerTags();
        PlaceSections();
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
    void AddPointerTags();
    void PlaceSections();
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

    /// What the tag takes behind its directory.
    std::int64_t ValueSize(const TExifTag& tag) const
    {
        if (tag.DataSize() <= TiffInlineSize || IsKept(tag))
            return 0;
        return tag.DataSize() + (&tag == makerNote_ ? std::ssize(data_.MakerNoteOverhang()) : 0);
    }

    std::int64_t MakerNoteRoom() const
    {
        return makerNote_->InitialDataSize() + std::ssize(data_.MakerNoteOverhang());
    }

    const Extent& ExtentOf(TExifSectionKind kind) const { return extents_[IndexOf(kind)]; }
    std::int64_t ThumbnailOffset() const { return ExtentOf(Thumbnail).End - std::ssize(thumbnail_); }
    void SeekTo(std::int64_t offset) { block_.SetPosition(std::ssize(ExifHeader) + offset); }

    TCustomExifData& data_;
    ByteView thumbnail_;
    MemoryStream block_;
    std::array<Extent, WrittenKinds.size()> extents_;

    TExifTag* makerNote_ = nullptr; ///< Only one that was loaded, and so has a place to keep.
    bool keepsMakerNote_ = false;
    TExifTag* shiftToRecord_ = nullptr;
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

void BlockWriter::PlaceSections()
{
    Extent note;
    if (keepsMakerNote_)
        note = {makerNote_->LoadedDataOffset(), makerNote_->LoadedDataOffset() + MakerNoteRoom()};

    std::int64_t offset = TiffHeaderSize;
    for (const TExifSectionKind kind : WrittenKinds) {
        if (!IsWritten(kind))
            continue;
        const TExifSection& section = data_.GetSection(kind);
        std::int64_t size = DirectorySize(section) + (kind == Thumbnail ? std::ssize(thumbnail_) : 0);
        for (const TExifTag& tag : section)
            size += ValueSize(tag);
        if (offset + size > note.Start && offset < note.End)
            offset = note.End;
        extents_[IndexOf(kind)] = {offset, offset + size};
        offset += size;
    }
}

void BlockWriter::FillPointerTags()
{
    for (const auto& [kind, holder, pointer] : SubDirectories)
        if (IsWritten(kind))
            data_.GetSection(holder).SetLongWordValue(pointer, 0, ExtentOf(kind).Start);
    if (IsWritten(Thumbnail))
        data_.GetSection(Thumbnail).SetLongWordValue(ExifTag::ThumbnailOffset, 0, ThumbnailOffset());
}

void BlockWriter::WriteHeader()
{
    block_.Write(AsBytes(ExifHeader));
    block_.Write(AsBytes(ByteOrderMark(data_.ByteOrder())));
    WriteWord(block_, TiffMagic, data_.ByteOrder());
    WriteLongWord(block_, ExtentOf(General).Start, data_.ByteOrder());
}

void BlockWriter::WriteSection(TExifSectionKind kind)
{
    const TExifSection& section = data_.GetSection(kind);
    const std::endian order = data_.ByteOrder();
    SeekTo(ExtentOf(kind).Start);
    WriteWord(block_, CheckedCast<std::uint16_t>(section.Count()), order);

    std::int64_t valueOffset = ExtentOf(kind).Start + DirectorySize(section);
    for (const TExifTag& tag : section) {
        // The shift's tag has the higher ID, so its entry is still to come.
        if (&tag == makerNote_ && shiftToRecord_)
            RecordMakerNoteAt(valueOffset);
        WriteTagEntry(tag, block_, order, IsKept(tag) ? tag.LoadedDataOffset() : valueOffset);
        valueOffset += ValueSize(tag);
    }
    WriteLongWord(block_, kind == General ? ExtentOf(Thumbnail).Start : 0, order);

    for (const TExifTag& tag : section)
        if (ValueSize(tag) > 0)
            WriteValue(tag);
    if (kind == Thumbnail)
        block_.Write(thumbnail_);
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

Bytes BuildExifBlock(TCustomExifData& data, ByteView thumbnail, TMakerNotePlacement placement)
{
    return BlockWriter(data, thumbnail).Build(placement);
}

} // namespace metadata

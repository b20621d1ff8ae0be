#include "metadata/exif/CustomExifData.h"

#include "metadata/ReaderWriter.Exif.Consts.h"
#include "metadata/jpeg/ReaderWriter.Exif.StreamHelper.h"

namespace metadata {

using namespace platform;

namespace {

/// Unlike a destructor, `finish` may throw: it can call the user's event handler.
template <class Finish>
void RunThenFinish(const std::function<void()>& body, const Finish& finish)
{
    try {
        body();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

/// The runs from `from` up to `to` that none of the rooms covers, counted from `origin`. The rooms
/// are in the order of their offsets.
std::vector<TMakerNoteValue> Uncovered(std::int64_t from, std::int64_t to,
                                       const std::vector<TLoadedRoom>& rooms, std::int64_t origin)
{
    std::vector<TMakerNoteValue> runs;
    for (const TLoadedRoom& room : rooms) {
        if (from < std::min(to, room.Offset))
            runs.push_back({from - origin, std::min(to, room.Offset) - origin});
        from = std::max(from, room.End());
    }
    if (from < to)
        runs.push_back({from - origin, to - origin});
    return runs;
}

} // namespace

TCustomExifData::TCustomExifData(SectionFactory* makeSection)
{
    for (const TExifSectionKind kind : AllSectionKinds)
        sections_[IndexOf(kind)] = makeSection(*this, kind);
    packet_.UpdatePolicy = TXMPUpdatePolicy::UpdateExisting;
}

void TCustomExifData::LoadFromJPEGStream(Stream& stream)
{
    loadFlags_ = {};
    xmpSegmentOffset_ = xmpSegmentSize_ = 0;
    AsLoading([&] {
        Clear(true);
        ReadSegments(stream);
    });
}

void TCustomExifData::ReadSegments(Stream& stream)
{
    // IPTC segments may stand anywhere in front of the image data, so the walk goes to its end.
    TJPEGHeaderParser segments =
        EnumerateJPEGSegments(stream, {JPEGMarker::APP0, JPEGMarker::APP1, JPEGMarker::APP13});
    bool jfifSeen = false;
    while (segments.MoveNext()) {
        TFoundJPEGSegment& segment = segments.GetCurrent();
        if (segment.IsJFIF()) {
            if (!std::exchange(jfifSeen, true))
                jfifDensity_ = segment.Density();
        } else if (!loadFlags_.Exif && segment.IsExif()) {
            loadFlags_.Exif = true;
            TUserMemoryStream block(segment.Data);
            DoLoadFromStream(block);
            offsetBase_ += segment.DataOffset();
        } else if (!loadFlags_.XMP && segment.IsXMP()) {
            loadFlags_.XMP = true;
            xmpSegmentOffset_ = segment.Offset;
            xmpSegmentSize_ = std::ssize(segment.Data);
            unparsedXMP_ = std::move(segment);
        } else if (segment.IsPhotoshopResources()) {
            iptcSegments_.push_back(std::move(segment));
        }
    }
}

void TCustomExifData::DoLoadFromStream(Stream& stream)
{
    if (!HasExifHeader(stream, true))
        throw EInvalidExifData();
    const TTiffInfo info = LoadTiffInfo(stream);
    offsetBase_ = info.BasePosition;
    byteOrder_ = info.ByteOrder;
    if (info.Directories.empty())
        return;

    General().LoadFromDirectory(info, info.Directories[0]);
    LoadSubDirectory(info, General(), ExifTag::DetailsOffset, TExifSectionKind::Details);
    LoadSubDirectory(info, General(), ExifTag::GPSOffset, TExifSectionKind::GPS);
    LoadSubDirectory(info, Details(), ExifTag::InteropOffset, TExifSectionKind::Interop);
    if (info.Directories.size() > 1)
        Section(TExifSectionKind::Thumbnail).LoadFromDirectory(info, info.Directories[1]);
    if (const TExifTag* note = Details().Find(ExifTag::MakerNote)) {
        makerNoteClass_ = ChooseMakerNoteClass(*note);
        makerNoteOverhang_ = ReadMakerNoteOverhang(makerNoteClass_, *note, info);
    }
    RecordLoadedLayout(info);
}

void TCustomExifData::RecordLoadedLayout(const TTiffInfo& info)
{
    std::vector<TLoadedRoom> directories{{0, TiffHeaderSize}};
    std::vector<TLoadedRoom> values;
    for (const TExifSectionKind kind : AllSectionKinds) {
        const TExifSection& section = Section(kind);
        if (kind == TExifSectionKind::MakerNote || section.Count() == 0)
            continue;
        constexpr int CountSize = 2;
        const TLoadedRoom directory{section.FirstEntryOffset() - CountSize,
                                    TiffDirectorySize(section.Count())};
        loadedLayout_.Directories[IndexOf(kind)] = directory;
        directories.push_back(directory);
        for (const TExifTag& tag : section)
            if (tag.DataSize() > TiffInlineSize)
                values.push_back({tag.LoadedDataOffset(), tag.DataSize()});
    }
    const std::int64_t blockSize = info.Source.Size() - info.BasePosition;
    const TExifSection& thumbnail = Section(TExifSectionKind::Thumbnail);
    const auto thumbnailOffset = PointerIn(thumbnail, ExifTag::ThumbnailOffset);
    const auto thumbnailSize = thumbnail.TryGetLongWordValue(ExifTag::ThumbnailSize, 0);
    // IFD1 only claims that room; a claim outside the block makes none.
    if (thumbnailOffset && thumbnailSize && *thumbnailOffset >= TiffHeaderSize &&
        *thumbnailOffset + std::int64_t{*thumbnailSize} <= blockSize) {
        loadedLayout_.Thumbnail = TLoadedRoom{*thumbnailOffset, *thumbnailSize};
        values.push_back(*loadedLayout_.Thumbnail);
    }

    // Only a maker note makes the rest matter: a directory of its own, or one whose layout is not
    // known at all, may name any bytes of the block.
    const TExifTag* note = Details().Find(ExifTag::MakerNote);
    if (!note || note->LoadedDataOffset() == 0 || note->DataSize() <= TiffInlineSize)
        return;
    RecordRunsOfTheMakerNote(*note, directories, values);

    std::vector<TLoadedRoom> accounted = std::move(directories);
    accounted.insert(accounted.end(), values.begin(), values.end());
    // The note's stretch holds its own runs and the block's rooms: none of it is kept a second time.
    accounted.push_back({note->LoadedDataOffset(), note->DataSize() + std::ssize(makerNoteOverhang_.Data)});
    std::ranges::sort(accounted, {}, &TLoadedRoom::Offset);
    std::int64_t covered = 0;
    const auto keepUpTo = [&](std::int64_t end) {
        end = std::min(end, blockSize);
        // A shorter run is alignment padding: every value that lies outside its entry is longer.
        if (end - covered <= TiffInlineSize)
            return;
        info.Source.SetPosition(info.BasePosition + covered);
        Bytes run = ReadBytes(info.Source, end - covered);
        // Cameras leave room free between their values. Zeros are that, unless the note's layout
        // is unknown: then any of them may be a value.
        if (!makerNoteOverhang_.LayoutKnown ||
            std::ranges::any_of(run, [](std::uint8_t byte) { return byte != 0; }))
            loadedLayout_.Unaccounted.push_back({covered, std::move(run)});
    };
    for (const TLoadedRoom& room : accounted) {
        keepUpTo(room.Offset);
        covered = std::max(covered, room.End());
    }
    keepUpTo(blockSize);
}

void TCustomExifData::RecordRunsOfTheMakerNote(const TExifTag& note,
                                               const std::vector<TLoadedRoom>& directories,
                                               const std::vector<TLoadedRoom>& values)
{
    // Cameras put the block's own directories and values close behind a note that they declare too
    // short, and those are the block's to write, once, in their own room. Behind its declared end
    // the note keeps only what nothing else accounts for, the values that it names as well, and the
    // rest of one that begins among its declared bytes.
    const std::int64_t start = note.LoadedDataOffset();
    const std::int64_t declaredEnd = start + note.DataSize();
    const std::int64_t end = declaredEnd + std::ssize(makerNoteOverhang_.Data);
    const auto sharedWithTheNote = [&](const TLoadedRoom& value) {
        const auto named = [&](const TMakerNoteValue& run) {
            return start + run.Start < value.End() && value.Offset < start + run.End;
        };
        return value.End() > declaredEnd && value.End() <= end &&
               ((value.Offset >= start && value.Offset < declaredEnd) ||
                std::ranges::any_of(makerNoteOverhang_.Named, named));
    };
    std::vector<TLoadedRoom> blocksOwn = directories;
    std::ranges::copy_if(values, std::back_inserter(blocksOwn), std::not_fn(sharedWithTheNote));
    std::ranges::sort(blocksOwn, {}, &TLoadedRoom::Offset);
    makerNoteOverhang_.Runs = Uncovered(declaredEnd, end, blocksOwn, start);
}

void TCustomExifData::LoadSubDirectory(const TTiffInfo& info, const TExifSection& holder, TExifTagID pointer,
                                       TExifSectionKind kind)
{
    if (const auto offset = PointerIn(holder, pointer))
        Section(kind).Load(info, 0, *offset);
}

std::optional<std::int32_t> TCustomExifData::PointerIn(const TExifSection& section, TExifTagID id)
{
    const TExifTag* tag = section.Find(id, {TExifDataType::Long, TExifDataType::SLong, TExifDataType::Ifd});
    if (!tag || tag->ElementCount() != 1)
        return std::nullopt;
    return LoadLE<std::int32_t>(tag->Data().data());
}

void TCustomExifData::Clear(bool xmpToo)
{
    InOneUpdate([&] {
        ResetMakerNoteType();
        loadedLayout_ = {};
        for (const auto& section : sections_)
            section->Clear();
        if (xmpToo) {
            unparsedXMP_.reset();
            packet_.Clear();
            iptcSegments_.clear();
            jfifDensity_.reset();
        }
    });
}

bool TCustomExifData::IsEmpty() const
{
    return std::ranges::all_of(sections_, [](const auto& section) { return section->Count() == 0; });
}

TExifSection& TCustomExifData::GetSection(TExifSectionKind kind)
{
    return kind == TExifSectionKind::MakerNote ? MakerNote().Tags() : Section(kind);
}

std::array<TExifSection*, AllSectionKinds.size()> TCustomExifData::Sections()
{
    std::array<TExifSection*, AllSectionKinds.size()> sections{};
    for (const TExifSectionKind kind : AllSectionKinds)
        sections[IndexOf(kind)] = &GetSection(kind);
    return sections;
}

const TExifMakerNote& TCustomExifData::MakerNote()
{
    if (makerNote_)
        return *makerNote_;
    TExifSection& tags = Section(TExifSectionKind::MakerNote);
    const TExifMakerNote& note = makerNote_.emplace(makerNoteClass_, tags);
    // Without a header, only a directory that parses shows that the guess was right.
    if (tags.Count() > 0 || !IsHeaderless(makerNoteClass_))
        return note;
    makerNoteClass_ = TMakerNoteClass::TUnrecognizedMakerNote;
    return makerNote_.emplace(makerNoteClass_, tags);
}

void TCustomExifData::ResetMakerNoteType()
{
    makerNoteClass_ = TMakerNoteClass::TUnrecognizedMakerNote;
    makerNote_.reset();
    makerNoteOverhang_ = {};
    // What was kept for the note's sake; the rooms still tell where the rest lay.
    loadedLayout_.Unaccounted.clear();
}

TXMPPacket& TCustomExifData::XMPPacket()
{
    if (const auto segment = std::exchange(unparsedXMP_, std::nullopt)) {
        TUserMemoryStream data(segment->Data);
        packet_.LoadFromStream(data);
    }
    return packet_;
}

void TCustomExifData::RemoveXMPProperties(TXMPKnownSchema schema,
                                          std::initializer_list<std::string_view> names)
{
    if (unparsedXMP_) {
        TUserMemoryStream data(unparsedXMP_->Data);
        if (!packet_.TryLoadFromStream(data))
            return;
        unparsedXMP_.reset();
    }
    packet_.RemoveProperties(schema, names);
}

void TCustomExifData::WriteXMPSegment(Stream& stream)
{
    if (unparsedXMP_) {
        WriteJPEGSegment(stream, *unparsedXMP_);
    } else if (packet_.HasContent()) {
        MemoryStream data;
        packet_.WriteSegmentHeader = true;
        packet_.SaveToStream(data, MaxSegmentDataSize);
        WriteJPEGSegmentBuffer(stream, JPEGMarker::APP1, data.Data());
    }
}

void TCustomExifData::EndUpdate()
{
    if (--updateCount_ == 0 && std::exchange(changePending_, false))
        Changed(nullptr);
}

void TCustomExifData::InOneUpdate(const std::function<void()>& edit)
{
    BeginUpdate();
    RunThenFinish(edit, [this] { EndUpdate(); });
}

void TCustomExifData::AsLoading(const std::function<void()>& load)
{
    BeginUpdate();
    RunThenFinish(load, [this] {
        changePending_ = false;
        EndUpdate();
        SetModified(false);
    });
}

void TCustomExifData::SetModified(bool modified)
{
    if (modified)
        Changed(nullptr);
    else
        modified_ = false;
}

void TCustomExifData::Changed(TExifSection* /*section*/)
{
    if (updateCount_ > 0) {
        changePending_ = true;
        return;
    }
    modified_ = true;
    if (OnChange)
        OnChange(*this);
}

} // namespace metadata

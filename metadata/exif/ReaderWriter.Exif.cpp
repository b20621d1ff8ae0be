#include "metadata/exif/ReaderWriter.Exif.h"

#include "metadata/jpeg/ReaderWriter.Exif.StreamHelper.h"
#include "platform/base/Checked.h"
#include "platform/base/FileReplacement.h"

#include <cmath>

namespace metadata {

using namespace platform;

namespace {

constexpr BoxSize StandardThumbnailSize{160, 120};
constexpr std::size_t MaxThumbnailBytes = 61440;
constexpr int MaxThumbnailQuality = 90;

/// Without whatever follows the end-of-image marker.
Bytes SavedForm(const TJPEGImage& image)
{
    MemoryStream jpeg;
    image.SaveToStream(jpeg);
    jpeg.SetPosition(0);
    return ReadBytes(jpeg, GetJPEGDataSize(jpeg));
}

std::optional<BoxSize> ReadFrameSize(Stream& jpeg)
{
    using enum JPEGMarker;
    constexpr std::size_t HeightAt = 1;
    constexpr std::size_t WidthAt = 3;
    constexpr std::size_t ComponentsAt = 5;

    for (auto frames = EnumerateJPEGSegments(jpeg, {SOF0, SOF1, SOF2, SOF3, SOF5, SOF6, SOF7});
         frames.MoveNext();)
        if (const Bytes& frame = frames.GetCurrent().Data; frame.size() > ComponentsAt)
            return BoxSize{LoadBE<std::uint16_t>(&frame[WidthAt]), LoadBE<std::uint16_t>(&frame[HeightAt])};
    return std::nullopt;
}

/// Every APP0, which must stay in front of the new metadata, the first Exif and XMP segments, the
/// segments of a colour profile, which move behind the metadata, and, when IPTC segments replace
/// them, those of the JPEG.
std::vector<TFoundJPEGSegment> SegmentsToTakeOut(Stream& jpeg, bool replacesIPTC)
{
    using enum JPEGMarker;
    std::vector<TFoundJPEGSegment> taken;
    bool exifTaken = false;
    bool xmpTaken = false;
    for (auto segments = EnumerateJPEGSegments(jpeg, {APP0, APP1, APP2, APP13}); segments.MoveNext();) {
        TFoundJPEGSegment& segment = segments.GetCurrent();
        if (segment.MarkerNum == APP0 || (segment.IsExif() && !std::exchange(exifTaken, true)) ||
            (segment.IsXMP() && !std::exchange(xmpTaken, true)) || segment.IsICCProfile() ||
            (replacesIPTC && segment.IsPhotoshopResources()))
            taken.push_back(std::move(segment));
    }
    return taken;
}

/// With the resolution of the JPEG that the data were loaded from, so that a scan keeps its size in print.
TUserJPEGSegment WithDensity(const TUserJPEGSegment& app0, const std::optional<TJFIFDensity>& density)
{
    TUserJPEGSegment written{app0.MarkerNum, app0.Data};
    if (density && written.IsJFIF())
        written.SetDensity(*density);
    return written;
}

void CopyAllBut(const std::vector<TFoundJPEGSegment>& omitted, Stream& input, Stream& output)
{
    for (const TFoundJPEGSegment& segment : omitted) {
        CopyBytes(input, output, segment.Offset - input.Position());
        input.SetPosition(segment.Offset + segment.TotalSize());
    }
    CopyBytes(input, output, input.Size() - input.Position());
}

} // namespace

BoxSize FitToBox(int width, int height, int maxWidth, int maxHeight)
{
    if (width == 0 || height == 0)
        return {};
    // A very long picture must not lose its last row or column to rounding.
    const auto side = [](double length) { return std::max(std::nearbyint(length), 1.0); };
    const double ratio = static_cast<double>(width) / height;
    const double heightAtFullWidth = side(maxWidth / ratio);
    const double widthAtFullHeight = side(ratio * maxHeight);
    if (height < width ? heightAtFullWidth <= maxHeight : widthAtFullHeight > maxWidth)
        return {maxWidth, static_cast<int>(heightAtFullWidth)};
    return {static_cast<int>(widthAtFullHeight), maxHeight};
}

void StretchJPEGImage(const TJPEGImage& source, TJPEGImage& target, int maxWidth, int maxHeight)
{
    const BoxSize size = FitToBox(source.Width(), source.Height(), maxWidth, maxHeight);
    target.AssignStretched(source, size.Width, size.Height);
}

TExifData::TExifData() : TCustomExifData(MakeSection<TExtendableExifSection>)
{
    thumbnail_.OnChange = [this] { ThumbnailChanged(); };
}

void TExifData::LoadFromJPEGFile(const std::filesystem::path& path)
{
    FileStream file(path, FileStream::Mode::Read);
    LoadFromJPEGStream(file);
}

void TExifData::LoadFromStream(Stream& stream)
{
    AsLoading([&] {
        Clear(false);
        DoLoadFromStream(stream);
    });
}

void TExifData::DoLoadFromStream(Stream& stream)
{
    TCustomExifData::DoLoadFromStream(stream);
    // A damaged entry has nothing to put back, and is left out like one that was never there.
    if (const TExifTag* software = General().Find(ExifTag::Software); software && software->WellFormed())
        sourceSoftware_ =
            LoadedValue{software->DataType(), Bytes(software->Data().begin(), software->Data().end())};
    if (const auto offset = GetThumbnailOffset(&stream)) {
        stream.SetPosition(OffsetBase() + *offset);
        thumbnail_.Load(ReadBytes(stream, GetJPEGDataSize(stream)));
    }
}

std::optional<std::int64_t> TExifData::GetThumbnailOffset(Stream* stream) const
{
    constexpr std::int64_t LeastJPEGSize = 20;
    const auto offset = PointerIn(Section(TExifSectionKind::Thumbnail), ExifTag::ThumbnailOffset);
    if (!offset || !stream)
        return offset;
    // Like every value of the block, the thumbnail lies behind the TIFF header.
    const std::int64_t start = OffsetBase() + *offset;
    if (*offset < 0 || start + LeastJPEGSize > stream->Size())
        return std::nullopt;

    const std::int64_t position = stream->Position();
    stream->SetPosition(start);
    const bool found = HasJPEGHeader(*stream);
    stream->SetPosition(position);
    return found ? offset : std::nullopt;
}

void TExifData::SaveToJPEGFile(const std::filesystem::path& path)
{
    FileStream file(path, FileStream::Mode::Read);
    FileReplacement replacement(path);
    RewriteJPEGStream(file, replacement.Output());
    replacement.Commit();
}

void TExifData::RewriteJPEGStream(Stream& input, Stream& output)
{
    Require(&input != &output && output.Position() >= output.Size(), "another stream, positioned at its end");
    if (!HasJPEGHeader(input))
        throw EInvalidJPEGHeader();
    const std::int64_t start = input.Position();
    RefreshPixelDimensions(input);
    input.SetPosition(start);
    const std::vector<TFoundJPEGSegment> takenOut = SegmentsToTakeOut(input, !IPTCSegments().empty());

    MemoryStream head;
    head.Write(AsBytes(JPEGHeader));
    for (const TFoundJPEGSegment& segment : takenOut)
        if (segment.MarkerNum == JPEGMarker::APP0)
            WriteJPEGSegment(head, WithDensity(segment, JFIFDensity()));
    if (!IsEmpty()) {
        MemoryStream block;
        SaveToStream(block);
        WriteJPEGSegmentBuffer(head, JPEGMarker::APP1, block.Data());
    }
    WriteXMPSegment(head);
    // The metadata stand in one order: Exif, XMP, the colour profile and IPTC.
    for (const TFoundJPEGSegment& segment : takenOut)
        if (segment.IsICCProfile())
            WriteJPEGSegment(head, segment);
    for (const TFoundJPEGSegment& segment : IPTCSegments())
        WriteJPEGSegment(head, segment);

    output.Write(head.Data());
    input.SetPosition(start + std::ssize(JPEGHeader));
    CopyAllBut(takenOut, input, output);
}

void TExifData::RefreshPixelDimensions(Stream& jpeg)
{
    if (!Details().Find(ExifTag::PixelXDimension) && !Details().Find(ExifTag::PixelYDimension))
        return;
    if (const auto size = ReadFrameSize(jpeg)) {
        SetPixelDimension(ExifTag::PixelXDimension, size->Width);
        SetPixelDimension(ExifTag::PixelYDimension, size->Height);
    }
}

void TExifData::SaveToStream(Stream& stream)
{
    if (RemovePaddingTagsOnSave)
        RemovePaddingTags();
    LeaveOutDamagedEntries();
    Bytes thumbnail = ThumbnailToSave();
    Bytes block = BuildExifBlock(*this, thumbnail, MakerNotePlacement, TExifBlockLayout::InKindOrder);
    // The block must fit into one segment. Rather than the photo, these give way, from the least
    // loss to the most, each only when what went before was not enough. No value of the source is
    // among them: with the loaded layout, a block that fitted fits again once it has gained nothing.
    using enum TExifBlockLayout;
    const std::pair<TExifBlockLayout, std::function<bool()>> concessions[] = {
        {IntoGaps, [] { return true; }},
        {AsLoaded, [] { return true; }},
        {AsLoaded, [&] { return RestoreSourceSoftware(); }},
        {AsLoaded, [&] { return LeaveOutAddedValues(); }},
        {AsLoaded, [&] { return RedrawThumbnail(thumbnail); }},
        {AsLoaded, [&] { return !std::exchange(thumbnail, {}).empty(); }},
    };
    for (const auto& [layout, concession] : concessions) {
        if (block.size() <= MaxSegmentDataSize)
            break;
        if (concession())
            block = BuildExifBlock(*this, thumbnail, MakerNotePlacement, layout);
    }
    stream.Write(block);
}

bool TExifData::RedrawThumbnail(Bytes& jpeg)
{
    if (thumbnail_.Empty())
        return false;
    TJPEGImage redrawn;
    StretchJPEGImage(thumbnail_, redrawn, std::min(thumbnail_.Width(), StandardThumbnailSize.Width),
                     std::min(thumbnail_.Height(), StandardThumbnailSize.Height));
    redrawn.CompressionQuality = std::min(thumbnail_.CompressionQuality, MaxThumbnailQuality);
    Bytes smaller = SavedForm(redrawn);
    if (smaller.size() >= jpeg.size())
        return false;
    thumbnail_.Assign(redrawn);
    jpeg = std::move(smaller);
    return true;
}

bool TExifData::RestoreSourceSoftware()
{
    TExifSection& general = General();
    const TExifTag* current = general.Find(ExifTag::Software);
    if (!sourceSoftware_)
        return current && general.Remove(ExifTag::Software);
    if (current && current->DataType() == sourceSoftware_->Type &&
        std::ranges::equal(current->Data(), sourceSoftware_->Data))
        return false;
    general.AddOrUpdateTag(ExifTag::Software, sourceSoftware_->Type, sourceSoftware_->Data);
    return true;
}

bool TExifData::LeaveOutAddedValues()
{
    // Only what the rewrite added to match the frame, never a value that a caller set.
    bool left = false;
    for (const TExifTagID id : {ExifTag::PixelXDimension, ExifTag::PixelYDimension})
        if (const TExifTag* tag = Details().Find(id); tag && tag->LoadedDataOffset() == 0)
            left = Details().Remove(id) || left;
    return left;
}

Bytes TExifData::ThumbnailToSave()
{
    if (thumbnail_.Empty())
        return {};
    if (Bytes jpeg = SavedForm(thumbnail_); jpeg.size() <= MaxThumbnailBytes)
        return jpeg;

    // Redrawn even when it has few pixels: the bulk is then in segments that only this sheds.
    StretchJPEGImage(thumbnail_, thumbnail_, std::min(thumbnail_.Width(), StandardThumbnailSize.Width),
                     std::min(thumbnail_.Height(), StandardThumbnailSize.Height));
    thumbnail_.CompressionQuality = std::min(thumbnail_.CompressionQuality, MaxThumbnailQuality);
    Bytes jpeg = SavedForm(thumbnail_);
    Require(jpeg.size() <= MaxThumbnailBytes, "a redrawn thumbnail is small");
    return jpeg;
}

void TExifData::LeaveOutDamagedEntries()
{
    // An entry whose value lay outside the block, or whose type is unknown, was loaded without its
    // value. It has nothing to carry, and written as it stands it would be an empty value of the
    // wrong type that the source never had.
    for (const TExifSectionKind kind : WrittenSectionKinds) {
        TExifSection& section = Section(kind);
        for (int index = 0; const TExifTag& tag : section) {
            if (!tag.WellFormed() && tag.ElementCount() == 0)
                section.Delete(index);
            else
                ++index;
        }
    }
}

void TExifData::RemovePaddingTags()
{
    for (TExifSection* section : Sections()) {
        for (int index = 0; const TExifTag& tag : *section) {
            if (tag.IsPadding()) {
                section->Delete(index);
                break;
            }
            ++index;
        }
    }
}

void TExifData::Assign(TCustomExifData* source)
{
    if (!source)
        return Clear(true);
    InOneUpdate([&] {
        // Both maker notes are parsed first, while the camera's name still matches them.
        const auto from = source->Sections();
        for (TExifSection* section : Sections())
            section->Assign(*from[IndexOf(section->Kind())]);
        if (const auto* withThumbnail = dynamic_cast<const TExifData*>(source))
            SetThumbnail(&withThumbnail->thumbnail_);
        else if (Section(TExifSectionKind::Thumbnail).Count() == 0)
            SetThumbnail(nullptr);
    });
}

void TExifData::Clear(bool xmpToo)
{
    sourceSoftware_.reset();
    InOneUpdate([&] {
        SetThumbnail(nullptr);
        TCustomExifData::Clear(xmpToo);
    });
}

bool TExifData::IsEmpty() const
{
    return TCustomExifData::IsEmpty() && thumbnail_.Empty();
}

void TExifData::SetThumbnail(const TJPEGImage* image)
{
    if (image && !image->Empty())
        thumbnail_.Assign(*image);
    else if (!thumbnail_.Empty())
        thumbnail_.Assign(TJPEGImage());
}

void TExifData::StandardizeThumbnail()
{
    const auto [maxWidth, maxHeight] = StandardThumbnailSize;
    if (thumbnail_.Width() > maxWidth || thumbnail_.Height() > maxHeight)
        StretchJPEGImage(thumbnail_, thumbnail_, maxWidth, maxHeight);
}

void TExifData::ThumbnailChanged()
{
    SetModified(true);
    TExifSection& section = Section(TExifSectionKind::Thumbnail);
    if (!thumbnail_.Empty() && (section.Find(ExifTag::ImageWidth) || section.Find(ExifTag::ImageHeight))) {
        section.SetWordValue(ExifTag::ImageWidth, 0, thumbnail_.Width());
        section.SetWordValue(ExifTag::ImageHeight, 0, thumbnail_.Height());
    }
}

} // namespace metadata

#include "metadata/exif/MakerNotes.h"

#include "metadata/ReaderWriter.Exif.Consts.h"
#include "metadata/exif/CustomExifData.h"
#include "metadata/jpeg/ReaderWriter.Exif.StreamHelper.h"

namespace metadata {

using namespace platform;
using namespace std::string_view_literals;
using enum TMakerNoteClass;

namespace {

/// What tells one layout from another.
struct Evidence {
    explicit Evidence(const TExifTag& tag)
        : Data(AsText(tag.Data())), Make(tag.Section()->Owner().Get(ExifProperty::CameraMake)),
          Model(tag.Section()->Owner().Get(ExifProperty::CameraModel))
    {
    }

    std::string_view Data;
    std::string Make;
    std::string Model;
};

struct MakerNoteFormat {
    TMakerNoteClass Class;
    std::string_view Signature;
    int HeaderSize = 0;
    bool (*AcceptsMake)(std::string_view) = nullptr;
    /// Without it, the maker note has the byte order of the Exif block.
    bool (*IsBigEndian)(const Evidence&) = nullptr;
    TExifDataOffsetsBase OffsetsBase = TExifDataOffsetsBase::ExifHeader;

    bool FormatIsOK(const Evidence& note) const
    {
        return note.Data.starts_with(Signature) && (HeaderSize == 0 || std::ssize(note.Data) > HeaderSize) &&
               (!AcceptsMake || AcceptsMake(note.Make));
    }
};

bool Never(const Evidence&)
{
    return false;
}

/// In the order in which they are tried.
constexpr MakerNoteFormat MakerNoteClasses[] = {
    {.Class = TPanasonicMakerNote, .Signature = "Panasonic\0\0\0"sv, .HeaderSize = 12, .IsBigEndian = Never},
    {.Class = TNikonType3MakerNote,
     .Signature = "Nikon\0\2"sv,
     .HeaderSize = 18,
     .IsBigEndian =
         [](const Evidence& note) { return note.Data.substr(10, 2) == ByteOrderMark(std::endian::big); },
     .OffsetsBase = TExifDataOffsetsBase::OwnTiffHeader},
    {.Class = TNikonType1MakerNote, .Signature = "Nikon\0\1\0"sv, .HeaderSize = 8},
    {.Class = TSonyMakerNote,
     .Signature = "SONY DSC",
     .HeaderSize = 12,
     .IsBigEndian = [](const Evidence& note) { return note.Model == "DSLR-A100"; }},
    {.Class = TCanonMakerNote,
     .AcceptsMake = [](std::string_view make) { return make == "Canon"; },
     .IsBigEndian = Never},
    {.Class = TNikonType2MakerNote,
     .AcceptsMake = [](std::string_view make) { return make.starts_with("NIKON"); }},
    {.Class = THeaderlessMakerNote},
};

const MakerNoteFormat* FormatOf(TMakerNoteClass makerNoteClass)
{
    const auto* format = std::ranges::find(MakerNoteClasses, makerNoteClass, &MakerNoteFormat::Class);
    return format == std::end(MakerNoteClasses) ? nullptr : format;
}

bool LooksMisread(const TTiffDirectory& directory)
{
    constexpr std::size_t ConvincingCount = 3;
    return directory.Entries.empty() ||
           (directory.LoadFlags.Any() && directory.Entries.size() < ConvincingCount);
}

/// `data` starts with the value of the maker note's tag. The result holds one directory.
TTiffInfo ReadDirectory(const MakerNoteFormat& format, const TExifTag& tag, Stream& data)
{
    const TExifSection& details = *tag.Section();
    TTiffInfo info{.Source = data, .ByteOrder = details.Owner().ByteOrder()};
    if (format.IsBigEndian)
        info.ByteOrder = format.IsBigEndian(Evidence(tag)) ? std::endian::big : std::endian::little;

    auto adjustment =
        static_cast<std::int32_t>(details.TryGetLongWordValue(ExifTag::MakerNoteShift, 0).value_or(0));
    if (format.OffsetsBase == TExifDataOffsetsBase::ExifHeader) {
        info.BasePosition = -tag.LoadedDataOffset();
    } else if (format.OffsetsBase == TExifDataOffsetsBase::OwnTiffHeader) {
        info.BasePosition = format.HeaderSize;
        adjustment = -TiffHeaderSize;
    }

    const std::int64_t offset = format.HeaderSize - info.BasePosition;
    TTiffDirectory& directory = info.Directories.emplace_back(LoadTiffDirectory(info, adjustment, offset));
    // Programs that rewrite a block in the other byte order leave the maker note in the old one.
    if (LooksMisread(directory)) {
        info.ByteOrder = info.ByteOrder == std::endian::big ? std::endian::little : std::endian::big;
        directory = LoadTiffDirectory(info, adjustment, offset);
        if (directory.LoadFlags.Any() || directory.Entries.empty())
            directory = {.LoadFlags = {.Unreadable = true}};
    }
    return info;
}

} // namespace

bool FormatMatches(TMakerNoteClass makerNoteClass, const TExifTag& tag)
{
    const MakerNoteFormat* format = FormatOf(makerNoteClass);
    return format && tag.DataType() == TExifDataType::Undefined && tag.ElementCount() > 1 &&
           format->FormatIsOK(Evidence(tag));
}

TMakerNoteClass ChooseMakerNoteClass(const TExifTag& tag)
{
    for (const MakerNoteFormat& format : MakerNoteClasses)
        if (FormatMatches(format.Class, tag))
            return format.Class;
    return THeaderlessMakerNote;
}

bool IsHeaderless(TMakerNoteClass makerNoteClass)
{
    const MakerNoteFormat* format = FormatOf(makerNoteClass);
    return format && format->HeaderSize == 0;
}

Bytes ReadMakerNoteOverhang(TMakerNoteClass makerNoteClass, const TExifTag& tag, const TTiffInfo& block)
{
    const MakerNoteFormat* format = FormatOf(makerNoteClass);
    if (!format || tag.DataSize() <= TiffInlineSize)
        return {};
    // The directory is read over the rest of the block, so that a value far behind the declared end
    // counts as much as one close to it.
    const std::int64_t start = block.BasePosition + tag.LoadedDataOffset();
    block.Source.SetPosition(start);
    const Bytes rest = ReadBytes(block.Source, block.Source.Size() - start);

    TUserMemoryStream data(rest);
    const TTiffInfo info = ReadDirectory(*format, tag, data);
    std::int64_t lastValueEnd = 0;
    for (const TTiffDirectoryEntry& entry : info.Directories.front().Entries)
        if (entry.DataSize() > TiffInlineSize)
            lastValueEnd = std::max(lastValueEnd, info.BasePosition + entry.DataOffset + entry.DataSize());
    if (lastValueEnd <= tag.DataSize())
        return {};
    // With the declared size proven wrong, nothing tells where the maker note really ends: the
    // sub-directories that some entries lead to cannot be told from plain numbers. So the bytes
    // close behind it travel as well, even where no value of its directory reaches that far.
    const std::int64_t end =
        std::max(lastValueEnd, std::min(tag.DataSize() + MakerNoteMargin, std::ssize(rest)));
    return Bytes(rest.begin() + tag.DataSize(), rest.begin() + end);
}

TExifMakerNote::TExifMakerNote(TMakerNoteClass makerNoteClass, TExifSection& section)
    : tags_(section), byteOrder_(section.Owner().ByteOrder())
{
    const MakerNoteFormat* format = FormatOf(makerNoteClass);
    if (!format)
        return;
    const TExifTag* tag = section.Owner().Details().Find(ExifTag::MakerNote);
    if (!tag || !format->FormatIsOK(Evidence(*tag)))
        throw EInvalidMakerNoteFormat();

    MemoryStream data;
    data.Write(tag->Data());
    data.Write(section.Owner().MakerNoteOverhang());
    const TTiffInfo info = ReadDirectory(*format, *tag, data);
    byteOrder_ = info.ByteOrder;
    offsetsBase_ = format->OffsetsBase;
    tags_.LoadFromDirectory(info, info.Directories.front());
}

} // namespace metadata

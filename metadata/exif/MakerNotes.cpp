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

/// What is added to every offset inside the maker note.
std::int64_t OffsetAdjustment(const MakerNoteFormat& format, const TExifTag& tag)
{
    if (format.OffsetsBase == TExifDataOffsetsBase::OwnTiffHeader)
        return -TiffHeaderSize;
    return static_cast<std::int32_t>(
        tag.Section()->TryGetLongWordValue(ExifTag::MakerNoteShift, 0).value_or(0));
}

/// `data` starts with the value of the maker note's tag. The result holds one directory.
TTiffInfo ReadDirectory(const MakerNoteFormat& format, const TExifTag& tag, Stream& data)
{
    TTiffInfo info{.Source = data, .ByteOrder = tag.Section()->Owner().ByteOrder()};
    if (format.IsBigEndian)
        info.ByteOrder = format.IsBigEndian(Evidence(tag)) ? std::endian::big : std::endian::little;
    if (format.OffsetsBase == TExifDataOffsetsBase::ExifHeader)
        info.BasePosition = -tag.LoadedDataOffset();
    else if (format.OffsetsBase == TExifDataOffsetsBase::OwnTiffHeader) {
        info.BasePosition = format.HeaderSize;
        // The note's own TIFF header ends its header, and the bytes in front of it are the maker's.
        info.FirstPosition = format.HeaderSize - TiffHeaderSize;
    }

    const std::int64_t adjustment = OffsetAdjustment(format, tag);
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

/// The elements of an entry of whole numbers; none for an entry of another type.
std::vector<std::int64_t> ReadNumbers(const TTiffInfo& info, const TTiffDirectoryEntry& entry)
{
    using enum TExifDataType;
    constexpr std::array WholeNumbers{Short, Long, SLong, Ifd};
    std::vector<std::int64_t> numbers;
    if (!entry.IsValid() || std::ranges::find(WholeNumbers, entry.Type) == WholeNumbers.end())
        return numbers;
    const Bytes data = ReadTagData(info, entry);
    for (std::size_t at = 0; at < data.size(); at += ElementSize(entry.Type))
        numbers.push_back(entry.Type == Short   ? LoadLE<std::uint16_t>(&data[at])
                          : entry.Type == SLong ? LoadLE<std::int32_t>(&data[at])
                                                : std::int64_t{LoadLE<std::uint32_t>(&data[at])});
    return numbers;
}

/// Whether the entry's value may be the offset of a directory.
bool MayLeadToDirectory(const TTiffDirectoryEntry& entry)
{
    using enum TExifDataType;
    return entry.Type == Ifd || ((entry.Type == Long || entry.Type == SLong) && entry.Count == 1);
}

/// How far into the stream the values of a maker note's directory reach, and those of the
/// directories that its entries lead to. Offsets are those of the note: counted from the stream's
/// base position, with the note's adjustment added.
class ValueReach {
public:
    ValueReach(const TTiffInfo& info, std::int64_t adjustment) : info_(info), adjustment_(adjustment) {}

    /// Where each value lies in the stream.
    std::vector<TMakerNoteValue> Of(const TTiffDirectory& directory, std::int64_t offset)
    {
        walked_ = {offset};
        Walk(directory, 0);
        return std::move(values_);
    }

private:
    /// Below the note's own directory. Cameras nest theirs one or two deep.
    static constexpr int MostLevels = 3;
    /// Every number of a directory may look like an offset; a damaged note must not make this slow.
    static constexpr int MostDirectoryReads = 256;

    void Walk(const TTiffDirectory& directory, int level)
    {
        for (const TTiffDirectoryEntry& entry : directory.Entries)
            if (entry.DataSize() > TiffInlineSize)
                Count(entry.DataOffset, entry.DataSize());
        // JPEGInterchangeFormat and strips name the bytes of an image, which no entry holds as its
        // value.
        CountRanges(directory, ExifTag::ThumbnailOffset, ExifTag::ThumbnailSize);
        CountRanges(directory, ExifTag::StripOffsets, ExifTag::StripByteCounts);
        if (level == MostLevels)
            return;

        for (const TTiffDirectoryEntry& entry : directory.Entries) {
            if (!MayLeadToDirectory(entry))
                continue;
            for (const std::int64_t number : ReadNumbers(info_, entry)) {
                const std::int64_t offset = adjustment_ + number;
                if (readsLeft_ == 0 || std::ranges::find(walked_, offset) != walked_.end())
                    continue;
                --readsLeft_;
                const TTiffDirectory subDirectory = LoadTiffDirectory(info_, adjustment_, offset);
                // A number that leads to a directory only by chance makes the carried bytes longer,
                // no more. Without load flags, every entry has a known type.
                if (entry.Type == TExifDataType::Ifd ||
                    (!subDirectory.LoadFlags.Any() && !subDirectory.Entries.empty())) {
                    walked_.push_back(offset);
                    Walk(subDirectory, level + 1);
                }
            }
        }
    }

    void CountRanges(const TTiffDirectory& directory, TExifTagID startID, TExifTagID lengthID)
    {
        const auto find = [&](TExifTagID id) {
            const auto entry = std::ranges::find(directory.Entries, id, &TTiffDirectoryEntry::ID);
            return entry == directory.Entries.end() ? std::vector<std::int64_t>()
                                                    : ReadNumbers(info_, *entry);
        };
        const std::vector<std::int64_t> starts = find(startID);
        const std::vector<std::int64_t> lengths = find(lengthID);
        for (std::size_t i = 0; i < std::min(starts.size(), lengths.size()); ++i)
            Count(adjustment_ + starts[i], lengths[i]);
    }

    /// Bytes outside the stream cannot be carried, and do not count.
    void Count(std::int64_t offset, std::int64_t size)
    {
        const std::int64_t position = info_.BasePosition + offset;
        if (position >= 0 && size > 0 && position + size <= info_.Source.Size())
            values_.push_back({position, position + size});
    }

    const TTiffInfo& info_;
    std::int64_t adjustment_;
    std::vector<std::int64_t> walked_;
    int readsLeft_ = MostDirectoryReads;
    std::vector<TMakerNoteValue> values_;
};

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

TMakerNoteOverhang ReadMakerNoteOverhang(TMakerNoteClass makerNoteClass, const TExifTag& tag,
                                         const TTiffInfo& block)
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
    const TTiffDirectory& directory = info.Directories.front();
    // An entry whose value lies outside the note's bytes, in front of them say, reads as bad: then
    // not everything that the note names is known.
    const bool layoutKnown = !directory.Entries.empty() && !directory.LoadFlags.Any();
    std::vector<TMakerNoteValue> values = ValueReach(info, OffsetAdjustment(*format, tag))
                                              .Of(directory, format->HeaderSize - info.BasePosition);
    std::erase_if(values, [&](const TMakerNoteValue& value) { return value.End <= tag.DataSize(); });
    if (values.empty())
        return {.LayoutKnown = layoutKnown};
    // With the declared size proven wrong, nothing tells where the maker note really ends: a
    // directory may lead to data in ways that no reader knows. So the bytes close behind it travel
    // as well, even where no value that it names reaches that far.
    const std::int64_t lastValueEnd = std::ranges::max(values, {}, &TMakerNoteValue::End).End;
    const std::int64_t end =
        std::max(lastValueEnd, std::min(tag.DataSize() + MakerNoteMargin, std::ssize(rest)));
    return {Bytes(rest.begin() + tag.DataSize(), rest.begin() + end), layoutKnown, std::move(values)};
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
    data.Write(section.Owner().MakerNoteOverhang().Data);
    const TTiffInfo info = ReadDirectory(*format, *tag, data);
    byteOrder_ = info.ByteOrder;
    offsetsBase_ = format->OffsetsBase;
    tags_.LoadFromDirectory(info, info.Directories.front());
}

} // namespace metadata

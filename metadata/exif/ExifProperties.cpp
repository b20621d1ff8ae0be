/*
 * Turns property constants into reads and writes of Exif tags, and carries writes over to the XMP
 * properties that repeat them. A getter reads the section that its property names; those for
 * author, comments and GPS time fall back on other tags. A setter edits the tag through its
 * section and hands the value to the XMP packet, where a target without a name is skipped. Where
 * two tags hold the same information, the setter also updates or removes the second one, so that
 * no old text stays behind to be read.
 */
#include "metadata/exif/ExifProperties.h"

#include "metadata/exif/CustomExifData.h"
#include "metadata/exif/ExifText.h"
#include "platform/base/Checked.h"
#include "platform/base/Text.h"
#include "platform/base/Utf16.h"

namespace metadata {

using namespace platform;
using namespace std::chrono;
using namespace std::string_view_literals;
using enum TExifDataType;

namespace {

// A user comment starts with the name of its character set.
constexpr std::string_view AsciiComment = "ASCII\0\0\0"sv;
// Both names fill eight bytes with their nulls, so the body starts at the same offset for either
// character set.
constexpr std::string_view UnicodeComment = "UNICODE\0"sv;

// The length of "2024:05:17", the front part of an Exif date and time.
constexpr std::size_t DateLength = 10;
/// The day of a GPS time in a block that holds no date at all.
constexpr local_days DayZero{1899y / December / 30};

std::u16string ReadUserComment(const TExifSection& details)
{
    // The name and one UTF-16 unit, ten bytes in all, are the least that is read; a shorter
    // comment counts as none.
    const TExifTag* tag = details.Find(ExifTag::UserComment, {Byte, Undefined}, UnicodeComment.size() + 2);
    if (!tag)
        return u"";
    const ByteView body = tag->Data().subspan(UnicodeComment.size());
    // Stays empty when the comment starts with neither of the two names.
    std::u16string text;
    if (AsText(tag->Data()).starts_with(UnicodeComment))
        text = LoadUtf16LE(body);
    else if (AsText(tag->Data()).starts_with(AsciiComment))
        text = ToUtf16(AsText(body));
    // Nulls, spaces and line ends at the end are padding here, so a field of blanks reads as empty
    // and lets a caller fall back.
    while (!text.empty() && text.back() <= u' ')
        text.pop_back();
    return text;
}

// Writes under the Unicode name, whatever character set the old comment had. In a section that
// can't be extended, a comment larger than the loaded value empties the tag, where UpdateData
// would be refused with EIllegalEditOfExifData.
void WriteUserComment(TExifTag& tag, std::u16string_view text)
{
    Bytes data(UnicodeComment.begin(), UnicodeComment.end());
    AppendUtf16LE(data, text);
    if (tag.Section()->IsExtendable() || std::ssize(data) <= tag.InitialDataSize())
        tag.UpdateData(Byte, data);
    else
        tag.SetElementCount(0);
}

std::optional<TDateTime> ParseDateStamp(std::string text)
{
    // The check also guarantees that positions 4 and 7 exist for the writes below.
    if (text.size() != DateLength)
        return std::nullopt;
    text[4] = text[7] = ':'; // Some receivers separate with dashes.
    return ExifTextToDateTime(text + " 00:00:00");
}

// Gives nothing unless all three parts are present and below their limits, so 24:00:00 is refused.
std::optional<seconds> ReadGPSTime(const TCustomExifData& data)
{
    constexpr std::array Limits{24, 60, 60};
    seconds::rep total = 0;
    for (int index = 0; index < std::ssize(Limits); ++index) {
        const TExifFraction part = data.GPSTimeStamp(index);
        if (part.IsMissing() || part.Quotient() >= Limits[index])
            return std::nullopt;
        // Each step scales the total by the limit of the part it adds: 13, 45 and 30 give 13, then
        // 825, then 49530 seconds. The integer division drops the fraction of a part.
        total = total * Limits[index] + part.Numerator / part.Denominator;
    }
    return seconds(total);
}

// Fetches the code as stored, before Codes is applied. For Ascii there is a result even without a
// tag: the first character of an empty string is a null, which matches no letter in Codes and so
// ends up as 0 in GetCode.
std::optional<unsigned> ReadStoredCode(const TExifSection& section, const CodeProperty& property)
{
    if (property.Type == Short)
        return section.TryGetWordValue(property.ID, 0);
    if (property.Type != Ascii)
        return section.TryGetByteValue(property.ID, 0);
    return static_cast<unsigned char>(ToUpperAscii(section.GetStringValue(property.ID)[0]));
}

} // namespace

void TCustomExifData::UpdateXMP(const XMPTarget& target, std::string_view text)
{
    if (!target.Name.empty())
        XMPPacket().UpdateProperty(target.Schema, target.Name, text, target.Kind);
}

void TCustomExifData::UpdateXMP(const TagProperty& property, std::string_view text)
{
    UpdateXMP(property.XMP, text);
    UpdateXMP(property.SecondXMP, text);
}

std::string TCustomExifData::Get(const TextProperty& property) const
{
    return SectionOf(property).GetStringValue(property.ID);
}

void TCustomExifData::Set(const TextProperty& property, std::string_view text)
{
    SectionOf(property).SetStringValue(property.ID, text);
    UpdateXMP(property, text);
}

// The tag takes the text in any case. What may be held back is an empty text for XMP, while a
// subject with data still stands behind the same property.
void TCustomExifData::Set(const DescriptionProperty& property, std::string_view text)
{
    SectionOf(property).SetStringValue(property.ID, text);
    // The subject feeds the same XMP property, which must not go while there is one.
    const TExifTag* subject = General().Find(ExifTag::WindowsSubject);
    if (!text.empty() || UpdatePolicy() == TXMPUpdatePolicy::Remove || !subject || subject->Data().empty())
        UpdateXMP(property, text);
}

std::u16string TCustomExifData::Get(const WideTextProperty& property) const
{
    return SectionOf(property).GetWideStringValue(property.ID);
}

void TCustomExifData::Set(const WideTextProperty& property, std::u16string_view text)
{
    SectionOf(property).SetWideStringValue(property.ID, text);
    UpdateXMP(property, ToUtf8(text));
}

// The Windows tag wins; Artist is read when that tag is absent or empty.
std::u16string TCustomExifData::Get(const AuthorProperty& property) const
{
    const std::u16string text = General().GetWideStringValue(property.ID);
    return text.empty() ? ToUtf16(General().GetStringValue(ExifTag::Artist)) : text;
}

void TCustomExifData::Set(const AuthorProperty& property, std::u16string_view text)
{
    const std::string utf8 = ToUtf8(text);
    UpdateXMP(property, utf8);
    // Artist can hold the name only as ASCII, and is kept only if it was there before. Otherwise
    // it is removed, and the Windows tag is written even if it has to be added. An empty text
    // removes both.
    const bool keepsArtist = IsASCIIText(utf8) && General().Find(ExifTag::Artist);
    General().SetStringValue(ExifTag::Artist, keepsArtist ? utf8 : "");
    if (!keepsArtist || General().Find(property.ID))
        General().SetWideStringValue(property.ID, text);
}

std::u16string TCustomExifData::Get(const CommentsProperty& property) const
{
    const std::u16string text = General().GetWideStringValue(property.ID);
    return text.empty() ? ReadUserComment(Details()) : text;
}

void TCustomExifData::Set(const CommentsProperty& property, std::u16string_view text)
{
    UpdateXMP(property, ToUtf8(text));
    General().SetWideStringValue(property.ID, text);
    // An existing user comment follows the new text, but none is added, since the Windows tag
    // already holds it.
    if (text.empty())
        Details().Remove(ExifTag::UserComment);
    else if (TExifTag* tag = Details().Find(ExifTag::UserComment))
        WriteUserComment(*tag, text);
}

std::optional<TDateTime> TCustomExifData::Get(const DateTimeProperty& property) const
{
    return SectionOf(property).GetDateTimeValue(property.ID, property.SubSecID);
}

void TCustomExifData::Set(const DateTimeProperty& property, std::optional<TDateTime> value)
{
    SectionOf(property).SetDateTimeValue(property.ID, property.SubSecID, value);
    XMPPacket().UpdateDateProperty(property.XMP.Schema, property.XMP.Name, value);
}

// Joins a time of day with a date from the first source that has one: the GPS date stamp,
// DateTime, DateTimeOriginal, then DayZero. Without a usable time the date stamp is returned
// alone, as midnight, or nothing.
std::optional<TDateTime> TCustomExifData::Get(const GPSDateTimeProperty&) const
{
    std::optional<TDateTime> date = ParseDateStamp(Get(ExifProperty::GPSDateStamp));
    const std::optional<seconds> time = ReadGPSTime(*this);
    if (!time)
        return date;
    if (!date)
        date = Get(ExifProperty::DateTime);
    if (!date)
        date = Get(ExifProperty::DateTimeOriginal);
    // The fallback dates carry a time of their own, which must go first: 18:00 on 17 May with a
    // GPS time of 13:45:30 gives 13:45:30 on 17 May.
    return (date ? floor<days>(*date) : DayZero) + *time;
}

void TCustomExifData::Set(const GPSDateTimeProperty& property, std::optional<TDateTime> value)
{
    InOneUpdate([&] {
        if (value) {
            Set(ExifProperty::GPSDateStamp, DateTimeToExifText(value).substr(0, DateLength));
            const DateTimeFields at = FieldsOf(*value);
            for (int index = 0; const int part : {at.Hour, at.Minute, at.Second})
                SetGPSTimeStamp(index++, {static_cast<std::uint32_t>(part), 1});
        } else {
            GPS().RemoveTags({ExifTag::GPSDateStamp, property.ID});
        }
        // Comes after the tags, so that the XMP property ends up with the full date and time
        // whatever the steps before did to it.
        XMPPacket().UpdateDateProperty(property.XMP.Schema, property.XMP.Name, value);
    });
}

TExifFraction TCustomExifData::GPSTimeStamp(int index) const
{
    return GPS().GetFractionValue(ExifTag::GPSTimeStamp, index);
}

void TCustomExifData::SetGPSTimeStamp(int index, TExifFraction value)
{
    GPS().SetFractionValue(ExifTag::GPSTimeStamp, index, value);
    // A single changed part no longer agrees with the XMP time, which is therefore updated with an
    // empty text. Within a running update this is left to whoever started it.
    if (updateCount_ <= 0)
        UpdateXMP(ExifProperty::GPSDateTimeUTC, "");
}

// Gives the position of the stored code in Codes plus one, or the stored number itself when there
// are no Codes. A missing tag and an unlisted code both give 0.
unsigned TCustomExifData::GetCode(const CodeProperty& property) const
{
    const std::optional<unsigned> stored = ReadStoredCode(SectionOf(property), property);
    if (!stored || property.Codes.empty())
        return stored.value_or(0);
    // For the altitude reference, a stored byte 0 is found at index 0 and gives 1, so it stays
    // distinct from a missing tag.
    const std::size_t index = property.Codes.find(static_cast<char>(*stored));
    return index == std::string_view::npos ? 0 : index + 1;
}

// The inverse of GetCode: 0 removes the tag and passes empty texts to XMP. GPSStatus 2 stores "V",
// and a GPSAltitudeRef of 2 stores the byte 1 and gives XMP the text "1".
void TCustomExifData::SetCode(const CodeProperty& property, unsigned value)
{
    TExifSection& section = SectionOf(property);
    if (value == 0) {
        section.Remove(property.ID);
        UpdateXMP(property, "");
        return;
    }

    // Both uses of at() throw for a value past the end of their table, and they run before the
    // first write, so tag and XMP are then unchanged.
    const unsigned stored =
        property.Codes.empty() ? value : static_cast<std::uint8_t>(property.Codes.at(value - 1));
    const std::string text =
        property.Type == Ascii ? std::string(1, static_cast<char>(stored)) : std::to_string(stored);
    const std::string_view secondText =
        property.SecondXMP.Name.empty() ? "" : property.SecondXMPTexts.at(value - 1);
    if (property.Type == Ascii)
        section.SetStringValue(property.ID, text);
    else if (property.Type == Short)
        section.SetWordValue(property.ID, 0, stored);
    else
        section.SetElement(property.ID, property.Type, 0, std::array{static_cast<std::uint8_t>(stored)});
    UpdateXMP(property.XMP, text);
    UpdateXMP(property.SecondXMP, secondText);
}

// Keeps a single Short where the number fits, so 4000 leaves the type alone and 70000 changes it
// to Long. No value removes the tag.
void TCustomExifData::SetPixelDimension(TExifTagID id, TExifOptionalLongWord value)
{
    Require(id == ExifTag::PixelXDimension || id == ExifTag::PixelYDimension, "the tag of a pixel dimension");
    const TExifTag* tag = Details().Find(id, {Short});
    if (!value) {
        Details().Remove(id);
    } else if (tag && tag->ElementCount() == 1 && std::in_range<std::uint16_t>(*value)) {
        Details().SetWordValue(id, 0, *value);
    } else {
        // Sets the count to one first, because SetLongWordValue keeps the elements that a longer
        // tag already has.
        Details().AddOrUpdateTag(id, Long, 1);
        Details().SetLongWordValue(id, 0, *value);
    }
    UpdateXMP(XMPTarget{TXMPKnownSchema::Exif,
                        id == ExifTag::PixelXDimension ? "PixelXDimension" : "PixelYDimension"},
              value ? std::to_string(*value) : "");
}

} // namespace metadata

/*
 * Translates Exif values between their little-endian bytes and text, without any state of its own.
 * ElementsToText and TextToElements walk a value element by element; fractions go through
 * TExifFraction, and WithNumberType picks the C++ type for the rest. Numbers are parsed strictly
 * and throw, while fractions, dates and subseconds answer bad text with a missing value or zero.
 */
#include "metadata/exif/ExifText.h"

#include "platform/base/Checked.h"
#include "platform/base/Text.h"

#include <fmt/format.h>

#include <charconv>
#include <clocale>

namespace metadata {

using namespace platform;
using enum TExifDataType;

namespace {

// Ten characters of date, a blank and eight of time.
constexpr std::size_t DateTimeLength = 19;

template <class T>
std::optional<T> TryParse(std::string_view text)
{
    text = Trimmed(text);
    // std::from_chars accepts a minus but no plus.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars stops without an error at the first character that does not fit, so "12x" is
    // caught only by comparing the end.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

template <class T>
T Parse(std::string_view text)
{
    if (const auto value = TryParse<T>(text))
        return *value;
    throw std::invalid_argument(fmt::format("\"{}\" is not a number", text));
}

/// Calls `action` with a value of the C++ type that holds one element, which is no fraction.
template <class Action>
auto WithNumberType(TExifDataType type, const Action& action)
{
    // clang-format off
    switch (type) {
    case SByte:  return action(std::int8_t{});
    case Short:  return action(std::uint16_t{});
    case SShort: return action(std::int16_t{});
    case Long:   return action(std::uint32_t{});
    case SLong:
    case Ifd:    return action(std::int32_t{});
    case Float:  return action(float{});
    case Double: return action(double{});
    // Byte, Ascii and Undefined end up here. So would the two fraction types, which callers must
    // handle first.
    default:     return action(std::uint8_t{});
    }
    // clang-format on
}

std::string ElementToText(TExifDataType type, const std::uint8_t* element)
{
    // The numerator lies in the first four bytes, the denominator in the next four.
    if (type == Rational || type == SRational)
        return TExifFraction{LoadLE<std::uint32_t>(element), LoadLE<std::uint32_t>(element + 4)}.AsString(
            type);
    return WithNumberType(type, [&]<class T>(T) { return fmt::format("{}", LoadLE<T>(element)); });
}

void TextToElement(TExifDataType type, std::string_view text, std::uint8_t* element)
{
    if (type == Rational || type == SRational) {
        // Text that is no fraction does not throw but is stored as 0/0, unlike a bad number below.
        const TExifFraction fraction = TExifFraction::FromString(text, type);
        StoreLE(element, fraction.Numerator);
        StoreLE(element + 4, fraction.Denominator);
        return;
    }
    WithNumberType(type, [&]<class T>(T) {
        if constexpr (std::is_integral_v<T>)
            StoreLE(element, CheckedCast<T>(Parse<std::int64_t>(text)));
        else
            StoreLE(element, Parse<T>(text));
    });
}

/// Commas and blanks separate the items, and an item may stand in quotes.
std::vector<std::string_view> SplitCommaText(std::string_view text)
{
    // The items are views into `text`, which has to outlive them.
    std::vector<std::string_view> items;
    // Commas cut first, so quotes hold blanks together but not commas.
    for (const std::string_view field : Split(text, ',')) {
        const std::string_view words = Trimmed(field);
        // The length test keeps a single quote from counting as both the opening and the closing
        // one.
        if (words.size() >= 2 && words.starts_with('"') && words.ends_with('"')) {
            items.push_back(words.substr(1, words.size() - 2));
            continue;
        }
        // Empty words between repeated blanks are dropped, but one from a blank field is kept. It
        // holds the place of a missing fraction, which AsString writes as empty text, as in
        // "1/2,,3".
        for (const std::string_view word : Split(words, ' '))
            if (!word.empty() || words.empty())
                items.push_back(word);
    }
    return items;
}

} // namespace

TExifFraction TExifFraction::FromString(std::string_view text, TExifDataType type)
{
    const auto parse = [type](std::string_view part) -> std::optional<std::uint32_t> {
        // A signed part is tried first and kept as its bit pattern, so -1 becomes 0xFFFFFFFF. A
        // part too large for that, such as 4000000000, is still read as unsigned.
        const auto withSign = type == SRational ? TryParse<std::int32_t>(part) : std::nullopt;
        return withSign ? static_cast<std::uint32_t>(*withSign) : TryParse<std::uint32_t>(part);
    };
    const std::size_t slash = text.find('/');
    const auto numerator = parse(text.substr(0, slash));
    // Without a slash the denominator is 1. In "1/2/3" it would be "2/3", which is no number, so
    // the result is 0/0.
    const auto denominator = parse(slash == std::string_view::npos ? "1" : text.substr(slash + 1));
    return numerator && denominator ? TExifFraction{*numerator, *denominator} : TExifFraction{};
}

std::string TExifFraction::AsString(TExifDataType type) const
{
    const auto text = [type](std::uint32_t part) {
        return type == SRational ? std::to_string(static_cast<std::int32_t>(part)) : std::to_string(part);
    };
    if (IsMissing())
        return "";
    // Fractions are not reduced: 10/5 stays "10/5", while 7/1 becomes "7".
    return Denominator == 1 ? text(Numerator) : text(Numerator) + "/" + text(Denominator);
}

bool IsASCIIText(std::string_view text)
{
    // The unsigned parameter matters: where char is signed, bytes above 127 would be negative and
    // pass.
    return std::ranges::all_of(text, [](unsigned char c) { return c <= 127; });
}

std::string DataToHex(ByteView data)
{
    return fmt::format("{:02X}", fmt::join(data, ""));
}

Bytes HexToData(std::string_view text)
{
    // An odd last character is ignored: "0AFF1" gives the two bytes 0A FF.
    Bytes data(text.size() / 2);
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char* digits = text.data() + 2 * i;
        std::uint8_t value = 0;
        // Both characters must be digits. For "1G" the parser stops after the 1, and this byte and
        // the rest stay zero.
        if (std::from_chars(digits, digits + 2, value, 16).ptr != digits + 2)
            break;
        data[i] = value;
    }
    return data;
}

std::string ElementsToText(TExifDataType type, ByteView data)
{
    std::vector<std::string> items;
    // The type needs a known size, as a step of 0 would never end, and the data must be whole
    // elements.
    for (std::size_t offset = 0; offset < data.size(); offset += ElementSize(type))
        items.push_back(ElementToText(type, &data[offset]));
    return fmt::to_string(fmt::join(items, ","));
}

Bytes TextToElements(TExifDataType type, std::string_view text)
{
    const std::vector<std::string_view> items = SplitCommaText(text);
    // Each item fills exactly one element, so the number of items sets the size: "1,2 3" as Short
    // gives 6 bytes.
    Bytes data(items.size() * ElementSize(type));
    for (std::size_t i = 0; i < items.size(); ++i)
        TextToElement(type, items[i], &data[i * ElementSize(type)]);
    return data;
}

std::string DateTimeToExifText(std::optional<TDateTime> value)
{
    if (!value)
        return std::string(DateTimeLength, ' ');
    const DateTimeFields at = FieldsOf(*value);
    return fmt::format("{:04}:{:02}:{:02} {:02}:{:02}:{:02}", at.Year, at.Month, at.Day, at.Hour, at.Minute,
                       at.Second);
}

std::optional<TDateTime> ExifTextToDateTime(std::string_view text)
{
    // The length is tested before the characters are indexed. The all-blank form of a missing date
    // fails at the first colon and so reads back as no value.
    if (text.size() != DateTimeLength || text[4] != ':' || text[7] != ':')
        return std::nullopt;
    const auto field = [&](std::size_t start, std::size_t length) {
        // A part that is no number becomes -1, which no date or time field can hold.
        return TryParse<int>(text.substr(start, length)).value_or(-1);
    };
    return DateTimeOf({field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2)});
}

std::string SubSecText(TDateTime value)
{
    return fmt::format("{:03}", FieldsOf(value).Millisecond);
}

std::chrono::milliseconds SubSecValue(std::string_view text)
{
    // The digits are a decimal fraction, so zeros are added on the right: "5" means 500 ms and
    // "05" means 50 ms. Digits after the third are cut off, and text that is no number gives 0.
    return std::chrono::milliseconds(
        TryParse<unsigned>(fmt::format("{:0<3}", Trimmed(text.substr(0, 3)))).value_or(0));
}

std::string_view DecimalSeparator()
{
    // The view points into storage of the C library, which a later change of locale may overwrite,
    // so it should not be kept.
    return std::localeconv()->decimal_point;
}

} // namespace metadata

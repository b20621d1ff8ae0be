#include "app/logic/ConfigurationFile.h"

#include "app/logic/EncodedText.h"
#include "app/logic/Numbers.h"
#include "app/logic/Strings.h"
#include "app/logic/Unicode.h"
#include "platform/base/FileReplacement.h"
#include "platform/base/Text.h"

#include <fmt/core.h>

#include <charconv>

namespace fs = std::filesystem;

namespace app {
namespace {

/// Ours hold about two thousand characters. The limit counts the text, in UTF-16 units with a line
/// end as one, and not the bytes of its encoding: a file read in UTF-8 is saved in UTF-16 with CR LF,
/// and must still be read then.
constexpr qsizetype LongestText = 1 << 20;
constexpr Text TooLong{"länger als 1.048.576 Zeichen", "longer than 1,048,576 characters"};
/// No file of more bytes holds a text within the limit: a character takes at most three bytes in
/// UTF-8 and two in UTF-16, a line end at most four (CR LF in UTF-16), and the byte-order mark with a
/// cut character less than four more. So the file's size is checked before anything is read.
constexpr std::int64_t LargestFile = 4 * std::int64_t{LongestText} + 4;
// A file in UTF-16 big-endian is refused here too: all its ASCII characters have a zero byte.
constexpr Text NotAText{"kein Text in UTF-8 oder UTF-16 Little Endian",
                        "not a text in UTF-8 or UTF-16 little-endian"};
constexpr qsizetype LongestValue = 2047;

constexpr std::string_view Utf16Mark = "\xFF\xFE";
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

std::string DecodeUtf16(platform::ByteView bytes)
{
    QString text;
    for (; bytes.size() >= sizeof(char16_t); bytes = bytes.subspan(sizeof(char16_t)))
        text += QChar(platform::LoadLE<char16_t>(bytes.data()));
    // Half a character shows that the file was cut, so its last value is incomplete.
    if (!bytes.empty())
        text.truncate(text.lastIndexOf('\n') + 1);
    return ToBytes(text);
}

std::string Decode(platform::ByteView content)
{
    if (std::ssize(content) > LargestFile)
        throw ENoConfiguration(TooLong.English, TooLong);
    const std::string_view bytes = platform::AsText(content);
    std::string text = bytes.starts_with(Utf16Mark)
                           ? DecodeUtf16(content.subspan(Utf16Mark.size()))
                           : std::string(bytes.substr(bytes.starts_with(Utf8Mark) ? Utf8Mark.size() : 0));
    if (text.find('\0') != std::string::npos)
        throw ENoConfiguration(NotAText.English, NotAText);
    return text;
}

/// As the reader counts it, whatever the encoding was: a line end counts as one, CR LF too, and a
/// last line needs none.
bool IsWithinLimit(std::string_view text)
{
    qsizetype crLfs = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2))
        ++crLfs;
    return ToQString(text).size() - crLfs <= LongestText;
}

/// What a save writes, counted as the reader will count it: every line with its line end, and a CR
/// that a line kept of its own as a character.
bool IsWithinLimit(const platform::IniText& text)
{
    return IsWithinLimit(text.Text("\r\n"));
}

/// The file's own text, as it is: a line end that it lacks is not counted.
std::string WithinLimit(std::string text)
{
    if (!IsWithinLimit(text))
        throw ENoConfiguration(TooLong.English, TooLong);
    return text;
}

std::optional<int> ParseDecimalOrHexadecimal(std::string_view text)
{
    if (!text.starts_with("0x") && !text.starts_with("0X"))
        return ParseInteger(text);
    constexpr int Hexadecimal = 16;
    const char* end = text.data() + text.size();
    std::uint32_t value = 0;
    const std::from_chars_result result = std::from_chars(text.data() + 2, end, value, Hexadecimal);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

ConfigurationFile::ConfigurationFile(platform::ByteView content) : text_(WithinLimit(Decode(content))) {}

ConfigurationFile ConfigurationFile::Load(const fs::path& file)
{
    if (!fs::exists(file))
        return {};
    platform::FileStream stream(file, platform::FileStream::Mode::Read);
    // One byte too many is enough to be refused.
    platform::Bytes content(std::min(stream.Size(), LargestFile + 1));
    content.resize(stream.Read(content));
    try {
        return ConfigurationFile(content);
    } catch (const ENoConfiguration& error) {
        throw ENoConfiguration(fmt::format("\"{}\" is not a configuration: {}", file.native(), error.what()),
                               error.Reason());
    }
}

void ConfigurationFile::Save(const fs::path& file) const
{
    // The keys that the windows add or lengthen can take a file that was read near the limit past it.
    // The reader would refuse what is written then, so nothing is.
    if (!IsWithinLimit(text_))
        throw ENoConfiguration(
            fmt::format("\"{}\" would not be read again: {}", file.native(), TooLong.English), TooLong);
    platform::ReplaceFile(file, Content());
}

platform::Bytes ConfigurationFile::Content() const
{
    return EncodeText(ToQString(text_.Text("\r\n")), CodePage::Utf16LE);
}

QString ConfigurationFile::ReadString(std::string_view section, std::string_view key,
                                      const QString& fallback) const
{
    const std::optional<std::string> value = text_.Value(section, key);
    return value ? ToQString(UnquoteIniValue(*value)).left(LongestValue) : fallback;
}

int ConfigurationFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const
{
    return ParseDecimalOrHexadecimal(ToBytes(ReadString(section, key, {}))).value_or(fallback);
}

bool ConfigurationFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void ConfigurationFile::WriteString(std::string_view section, std::string_view key, const QString& value)
{
    std::string text = QuoteIniValue(ToBytes(value));
    std::ranges::replace_if(
        text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    text_.SetValue(section, key, platform::Trimmed(text) == text ? text : '"' + text + '"');
}

void ConfigurationFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    text_.SetValue(section, key, std::to_string(value));
}

void ConfigurationFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteInteger(section, key, value ? 1 : 0);
}

} // namespace app

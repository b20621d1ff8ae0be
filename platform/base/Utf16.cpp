/*
 * Converts between UTF-8 and UTF-16, and between UTF-16 and little-endian bytes. Bad input never
 * fails: a stray UTF-8 byte becomes one character, and half a surrogate pair is replaced.
 */
#include "platform/base/Utf16.h"

namespace platform {
namespace {

constexpr char32_t FirstHighSurrogate = 0xD800;
constexpr char32_t FirstLowSurrogate = 0xDC00;
constexpr char32_t FirstPaired = 0x10000;
constexpr char32_t LastCharacter = 0x10FFFF;
constexpr char32_t Replacement = 0xFFFD;

/// The first character that needs a sequence of the index's length.
constexpr char32_t FirstOfLength[] = {0, 0, 0x80, 0x800, FirstPaired};

bool IsHighSurrogate(char32_t c)
{
    // Each kind of surrogate fills a block of 1024 values, so the bits above the lowest ten
    // identify it.
    return c >> 10 == FirstHighSurrogate >> 10;
}

bool IsLowSurrogate(char32_t c)
{
    return c >> 10 == FirstLowSurrogate >> 10;
}

bool IsSurrogate(char32_t c)
{
    return IsHighSurrogate(c) || IsLowSurrogate(c);
}

// Removes one character from the front of the view, which must not be empty. The leading ones of
// the first byte give the length: 0xC3 0xA9 has two, and 3 << 6 | 0x29 is 0xE9. ASCII has none,
// counts as not valid here and is returned as the byte itself.
char32_t TakeCharacter(ByteView& utf8)
{
    const std::uint8_t lead = utf8.front();
    const std::size_t length = std::countl_one(lead);
    bool valid = length >= 2 && length <= 4 && length <= utf8.size();
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; valid && i < length; ++i) {
        valid = std::countl_one(utf8[i]) == 1;
        c = c << 6 | (utf8[i] & 0x3F);
    }
    // Refuses characters written longer than needed, such as 0xC0 0x80 for zero. The table is
    // indexed only after the length is known to be at most 4.
    valid = valid && c >= FirstOfLength[length] && c <= LastCharacter && !IsSurrogate(c);
    utf8 = utf8.subspan(valid ? length : 1);
    return valid ? c : lead;
}

void AppendUtf8(std::string& utf8, char32_t c)
{
    int length = 4;
    while (c < FirstOfLength[length])
        --length;
    int shift = 6 * (length - 1);
    // The low byte gets as many leading ones as the sequence is long; the cast drops the rest.
    // U+20AC has length 3, so the bytes are E2 82 AC.
    const char32_t lengthMark = length > 1 ? 0xFF00 >> length : 0;
    utf8 += static_cast<char>(lengthMark | c >> shift);
    while ((shift -= 6) >= 0)
        utf8 += static_cast<char>(0x80 | (c >> shift & 0x3F));
}

} // namespace

std::u16string ToUtf16(std::string_view utf8)
{
    std::u16string text;
    for (ByteView rest = AsBytes(utf8); !rest.empty();) {
        const char32_t c = TakeCharacter(rest);
        if (c < FirstPaired) {
            text += static_cast<char16_t>(c);
        } else {
            // U+1F600 becomes D83D DE00. The low half needs no subtraction, since 0x10000 leaves
            // the lowest ten bits alone.
            text += static_cast<char16_t>(FirstHighSurrogate + ((c - FirstPaired) >> 10));
            text += static_cast<char16_t>(FirstLowSurrogate + (c & 0x3FF));
        }
    }
    return text;
}

std::string ToUtf8(std::u16string_view text)
{
    std::string utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            c = FirstPaired + ((c - FirstHighSurrogate) << 10) + (text[++i] - FirstLowSurrogate);
        AppendUtf8(utf8, IsSurrogate(c) ? Replacement : c);
    }
    return utf8;
}

std::u16string LoadUtf16LE(ByteView bytes)
{
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = LoadLE<char16_t>(&bytes[2 * i]);
    return text;
}

void AppendUtf16LE(Bytes& bytes, std::u16string_view text)
{
    for (const char16_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
}

} // namespace platform

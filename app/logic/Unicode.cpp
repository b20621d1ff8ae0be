/*
 * Converts between byte strings and UTF-16 and reads code points from UTF-16. Valid UTF-8 is
 * decoded in one go; any other text is taken sequence by sequence, with each stray byte kept as a
 * lone low surrogate. The way back walks by code points, so that the low half of a real pair is
 * not mistaken for such a byte.
 */
#include "app/logic/Unicode.h"

#include <algorithm>
#include <bit>

namespace app {
namespace {

constexpr char32_t NoCodePoint = U'?';
constexpr char16_t EscapedBytes = 0xDC00;

/// Qt's own decoding drops a byte-order mark at the start, which a file name may well begin with.
QString DecodeKeepingMark(std::string_view bytes)
{
    // The space takes the first place, so the mark is no longer at the start; mid(1) removes the
    // space again.
    return QString::fromStdString(' ' + std::string(bytes)).mid(1);
}

bool IsValidUtf8(std::string_view bytes)
{
    // Invalid bytes decode to a replacement character, so they do not survive the round trip.
    return DecodeKeepingMark(bytes).toStdString() == bytes;
}

std::size_t AnnouncedLength(unsigned char lead)
{
    // The leading one bits give the length: 0xC3 has two. ASCII has none and counts as 1.
    return std::max(std::countl_one(lead), 1);
}

bool IsEscapedByte(char16_t unit)
{
    // ASCII bytes are valid by themselves, so only 0x80 to 0xFF are ever escaped.
    return unit >= EscapedBytes + 0x80 && unit <= EscapedBytes + 0xFF;
}

} // namespace

QString ToQString(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return DecodeKeepingMark(bytes);

    QString text;
    while (!bytes.empty()) {
        const auto lead = static_cast<unsigned char>(bytes.front());
        const std::string_view sequence = bytes.substr(0, AnnouncedLength(lead));
        if (IsValidUtf8(sequence)) {
            text += DecodeKeepingMark(sequence);
            bytes.remove_prefix(sequence.size());
        } else {
            // The byte 0xE9 becomes DCE9, and only this byte is consumed, so decoding resumes at
            // the next one.
            text += QChar(EscapedBytes + lead);
            bytes.remove_prefix(1);
        }
    }
    return text;
}

std::string ToBytes(QStringView text)
{
    std::string bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); i += CodePointAtEx(text, i + 1).Units) {
        if (IsEscapedByte(text[i].unicode())) {
            bytes += text.sliced(start, i - start).toUtf8().toStdString();
            bytes += static_cast<char>(text[i].cell());
            start = i + 1;
        }
    }
    return bytes + text.sliced(start).toUtf8().toStdString();
}

char32_t CombineSurrogates(char16_t high, char16_t low)
{
    return IsHighSurrogate(high) && IsLowSurrogate(low) ? QChar::surrogateToUcs4(high, low) : NoCodePoint;
}

CodePoint CodePointAtEx(QStringView text, qsizetype position)
{
    if (position < 1 || position > text.size())
        return {NoCodePoint, 1};

    const char16_t unit = text[position - 1].unicode();
    if (!QChar::isSurrogate(unit))
        return {unit, 1};

    // At the end of the text the 0 stands in for the second half; it is no low surrogate, so no
    // pair results.
    const char32_t pair = CombineSurrogates(unit, position < text.size() ? text[position].unicode() : 0);
    return {pair, pair == NoCodePoint ? 1 : 2};
}

} // namespace app

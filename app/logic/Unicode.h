// Between the byte strings of the logic and the UTF-16 of the windows.
#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

/// Decodes UTF-8 and loses nothing: a byte that is not part of a valid sequence becomes the unpaired
/// surrogate DC00 plus its value, and `ToBytes` turns that back. For a path, pass `path.native()`.
QString ToQString(std::string_view bytes);
std::string ToBytes(QStringView text);

inline std::filesystem::path ToPath(QStringView text)
{
    return ToBytes(text);
}

constexpr bool IsHighSurrogate(char16_t unit)
{
    return QChar::isHighSurrogate(unit);
}

constexpr bool IsLowSurrogate(char16_t unit)
{
    return QChar::isLowSurrogate(unit);
}

/// A question mark when the two are not a pair.
char32_t CombineSurrogates(char16_t high, char16_t low);

struct CodePoint {
    char32_t Value;
    int Units; ///< How many UTF-16 units it takes.
};

/// Positions count from 1. Outside the text, and for an unpaired surrogate, a question mark.
CodePoint CodePointAtEx(QStringView text, qsizetype position);

inline char32_t CodePointAt(QStringView text, qsizetype position)
{
    return CodePointAtEx(text, position).Value;
}

} // namespace app

// Byte strings whose meaningful part is ASCII: extensions, keywords, header fields. Other bytes
// pass through untouched, so a name need not be valid UTF-8.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr char ToUpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

/// Without the blanks and control characters at both ends.
std::string_view Trimmed(std::string_view text);

/// One part more than there are separators, so empty parts are kept.
std::vector<std::string_view> Split(std::string_view text, char separator);

/// Gives nothing unless the whole text is one number that the type can hold.
template <class Integer>
std::optional<Integer> ParseDigits(std::string_view text, int base = 10)
{
    Integer number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    return error == std::errc{} && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

} // namespace platform

// Numbers as the user types them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

inline constexpr double BytesPerKilobyte = 1024;

/// A decimal number that fits 32 bits, with an optional sign and leading blanks.
std::optional<std::int32_t> ParseInteger(std::string_view text);
/// A finite number with the decimal separator of the user's locale, and no digit grouping.
std::optional<double> ParseFloat(std::string_view text);

inline bool IsInteger(std::string_view text)
{
    return ParseInteger(text).has_value();
}

inline bool IsFloat(std::string_view text)
{
    return ParseFloat(text).has_value();
}

} // namespace app

#include "app/logic/Numbers.h"

#include "app/logic/Unicode.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace app {

std::optional<std::int32_t> ParseInteger(std::string_view text)
{
    while (text.starts_with(' '))
        text.remove_prefix(1);
    // from_chars knows only the minus sign.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);

    std::int32_t value = 0;
    const auto [stop, error] = std::from_chars(text.begin(), text.end(), value);
    if (error != std::errc() || stop != text.end())
        return std::nullopt;
    return value;
}

std::optional<double> ParseFloat(std::string_view text)
{
    // With grouping allowed, a German "1.500" meant as one and a half would be read as 1500.
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);

    bool isNumber = false;
    const double value = locale.toDouble(ToQString(text), &isNumber);
    if (!isNumber || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace app

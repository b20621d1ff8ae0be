/*
 * Splits, replaces and quotes byte strings without regard to their encoding. Replacing cuts the
 * text at each occurrence and joins the parts with the new text, so inserted text is not searched
 * again.
 */
#include "app/logic/Strings.h"

#include "platform/base/Checked.h"

#include <fmt/format.h>

namespace app {
namespace {

bool IsQuoted(std::string_view text)
{
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    return text.size() >= 2 && text.front() == text.back() && (text.front() == '"' || text.front() == '\'');
}

} // namespace

std::vector<std::string> Explode(std::string_view separator, std::string_view text)
{
    // An empty separator would be found at 0 again and again, and the loop below would not end.
    platform::Require(!separator.empty(), "a separator must not be empty");

    std::vector<std::string> parts;
    for (auto end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        parts.emplace_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    parts.emplace_back(text);
    return parts;
}

std::string StringReplaceW(std::string_view text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return std::string(text);
    return fmt::to_string(fmt::join(Explode(from, text), to));
}

std::string QuoteIniValue(std::string_view text)
{
    // "a" in quotes becomes ""a"", and UnquoteIniValue() takes it back to "a" with its quotes.
    return IsQuoted(text) ? text.front() + std::string(text) + text.back() : std::string(text);
}

std::string_view UnquoteIniValue(std::string_view text)
{
    return IsQuoted(text) ? text.substr(1, text.size() - 2) : text;
}

} // namespace app

// Splitting, replacing and quoting. The texts are byte strings: UTF-8 as a rule, but a file name in
// them may hold any bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

/// The parts between the separators, empty ones included; an empty text has one part.
std::vector<std::string> Explode(std::string_view separator, std::string_view text);

/// Replaces every occurrence, from left to right and without overlaps. An empty `from` never occurs.
std::string StringReplaceW(std::string_view text, std::string_view from, std::string_view to);

/// Adds a pair of quotes to a text that is enclosed in quotes, because reading a configuration
/// strips one pair.
std::string QuoteIniValue(std::string_view text);
std::string_view UnquoteIniValue(std::string_view text);

} // namespace app

/*
 * Keeps INI text as its original lines, grouped under their section headers, so that comments,
 * empty lines and unknown lines survive an edit. Names are worked out from the lines at each
 * lookup, without regard to case, and the first match wins when a section or key occurs twice.
 * Lines before the first header are written back by `Text` but not searched.
 */
#include "platform/base/IniText.h"

#include "platform/base/Checked.h"
#include "platform/base/Text.h"

#include <fmt/core.h>

#include <algorithm>

namespace platform {
namespace {

bool IsHeader(std::string_view line)
{
    return Trimmed(line).starts_with('[');
}

// Expects a line that passed `IsHeader`, so there is a bracket to skip. `[ Main ] ; note` gives
// `Main`, and so does `[Main` without its closing bracket.
std::string_view SectionName(std::string_view header)
{
    const std::string_view name = Trimmed(header).substr(1);
    return Trimmed(name.substr(0, name.find(']')));
}

/// Empty for a comment and for any other line that sets nothing.
std::string_view KeyName(std::string_view line)
{
    line = Trimmed(line);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || line.starts_with(';') || line.starts_with('#'))
        return {};
    return Trimmed(line.substr(0, equals));
}

auto FindSection(auto& sections, std::string_view name)
{
    return std::ranges::find_if(
        sections, [&](const auto& section) { return EqualsIgnoringCase(SectionName(section.Header), name); });
}

auto FindKey(auto& lines, std::string_view key)
{
    // `KeyName` is empty for comments and blank lines, so an empty key would match the first of
    // those.
    Require(!key.empty(), "a key has a name");
    return std::ranges::find_if(
        lines, [&](const std::string& line) { return EqualsIgnoringCase(KeyName(line), key); });
}

} // namespace

IniText::IniText(std::string_view text)
{
    std::vector<std::string_view> lines = Split(text, '\n');
    // A final line break leaves an empty piece after it, which would otherwise add an empty line
    // with every load and save.
    if (lines.back().empty())
        lines.pop_back();
    for (std::string_view line : lines) {
        // Line ends are not stored; `Text` adds the one its caller chooses.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (IsHeader(line))
            sections_.push_back({.Header = std::string(line)});
        else
            (sections_.empty() ? preamble_ : sections_.back().Lines).emplace_back(line);
    }
}

std::optional<std::string> IniText::Value(std::string_view section, std::string_view key) const
{
    const auto found = FindSection(sections_, section);
    if (found == sections_.end())
        return std::nullopt;
    const auto line = FindKey(found->Lines, key);
    if (line == found->Lines.end())
        return std::nullopt;
    // Only the first equals sign separates, so `Path = a=b` has the value `a=b`.
    return std::string(Trimmed(line->substr(line->find('=') + 1)));
}

// An unknown section gives an empty list. A key that is set twice is listed twice.
std::vector<std::string> IniText::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    if (const auto found = FindSection(sections_, section); found != sections_.end())
        for (const std::string& line : found->Lines)
            if (const std::string_view key = KeyName(line); !key.empty())
                keys.emplace_back(key);
    return keys;
}

void IniText::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    // A line break would split the value, and its rest would be read back as a line of its own.
    Require(value.find('\n') == std::string_view::npos, "a value is one line");
    auto found = FindSection(sections_, section);
    // A new section goes to the end, and `insert` returns the iterator that stays valid.
    if (found == sections_.end())
        found = sections_.insert(found, {.Header = fmt::format("[{}]", section)});

    std::vector<std::string>& lines = found->Lines;
    auto line = FindKey(lines, key);
    // Adding `b=2` to the lines `a=1` and an empty one puts it between them. An existing key keeps
    // its place, but its whole line is rewritten with the caller's spelling.
    if (line == lines.end()) {
        // Empty lines set the next section off, so they stay last.
        while (line != lines.begin() && Trimmed(*std::prev(line)).empty())
            --line;
        line = lines.emplace(line);
    }
    *line = fmt::format("{}={}", key, value);
}

void IniText::RemoveKey(std::string_view section, std::string_view key)
{
    const auto found = FindSection(sections_, section);
    if (found == sections_.end())
        return;
    if (const auto line = FindKey(found->Lines, key); line != found->Lines.end())
        found->Lines.erase(line);
    // The header goes with its last line. A remaining comment or empty line is enough to keep the
    // section.
    if (found->Lines.empty())
        sections_.erase(found);
}

std::string IniText::Text(std::string_view lineEnd) const
{
    std::string text;
    // The last line gets a line end as well.
    const auto append = [&](const std::string& line) { text.append(line).append(lineEnd); };
    std::ranges::for_each(preamble_, append);
    for (const Section& section : sections_) {
        append(section.Header);
        std::ranges::for_each(section.Lines, append);
    }
    return text;
}

} // namespace platform

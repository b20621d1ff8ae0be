#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The lines of a text made of "[section]" and "key=value", as configuration files and desktop
/// entries are. Names are matched without regard to case and the first match counts. Lines that are
/// not changed, comments included, stay as they are.
class IniText {
public:
    IniText() = default;
    explicit IniText(std::string_view text);

    /// Without the blanks at its ends.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::vector<std::string> Keys(std::string_view section) const;

    /// A new key goes to the end of its section, a new section to the end of the text.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    /// A section goes with its last line.
    void RemoveKey(std::string_view section, std::string_view key);

    std::string Text(std::string_view lineEnd = "\n") const;

private:
    struct Section {
        std::string Header;
        std::vector<std::string> Lines;
    };

    std::vector<std::string> preamble_;
    std::vector<Section> sections_;
};

} // namespace platform

#pragma once

#include <QString>

namespace app {

enum class Language { German, English };

/// A text of the user interface in both languages, in UTF-8.
struct Text {
    const char* German = "";
    /// A text that is given only once reads the same in both languages.
    const char* English = German;

    QString In(Language language) const
    {
        return QString::fromUtf8(language == Language::German ? German : English);
    }
};

} // namespace app

#pragma once

#include "platform/base/Bytes.h"

#include <QStringView>

#include <filesystem>

namespace app {

enum class CodePage {
    System = 0, ///< The bytes that file names are made of.
    Utf16LE = 1200,
    Utf16BE = 1201,
    Utf7WithoutMark = 64999,
    Utf7 = 65000,
    Utf8 = 65001,
    Utf32LE = 65005,
    Utf32BE = 65006,
};

/// The content of a text file, with the code page's byte-order mark. An unknown code page gives none.
platform::Bytes EncodeText(QStringView text, CodePage codePage);

/// Creates or replaces the file. Answers false, and writes nothing, for a path that names a common
/// kind of picture.
bool WriteTextFileEncoded(QStringView text, const std::filesystem::path& path, CodePage codePage);

} // namespace app

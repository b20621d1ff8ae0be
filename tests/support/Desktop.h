// What GIO and the desktop-file tools make of the folders of a TempHome.
#pragma once

#include "tests/support/Environment.h"

#include <string>
#include <vector>

namespace support {

/// Installs an application as a package would. The types are a list such as "image/png;".
void InstallApplication(const TempHome& home, const std::string& name, const std::string& mimeTypes);

/// The name of the desktop entry that opens a type; empty when there is none.
std::string DefaultApplication(const std::string& mimeType);
/// Whether one of our entries is among those offered for a type.
bool SkaloraIsOfferedFor(const std::string& mimeType);
std::string ContentType(const std::filesystem::path& file);

/// The desktop entries below a folder. Throws when desktop-file-validate rejects one.
std::vector<std::filesystem::path> ValidDesktopEntries(const std::filesystem::path& folder);

/// An executable shell script.
std::filesystem::path WriteScript(const std::filesystem::path& path, const std::string& commands);

} // namespace support

/*
 * Asks gio and the desktop-file tools about the current environment and picks the answers out of
 * their text. The folders they look at come from the environment variables, so a TempHome has to
 * be alive during the calls.
 */
#include "tests/support/Desktop.h"

#include "platform/base/Text.h"
#include "tests/support/Tools.h"

namespace fs = std::filesystem;

namespace support {
namespace {

/// The rest of the line behind a label in gio's output.
std::string Field(const std::string& output, const std::string& label)
{
    const std::size_t start = output.find(label);
    if (start == std::string::npos)
        return {};
    return std::string(platform::Split(output.substr(start + label.size()), '\n').front());
}

std::string GioMime(const std::string& mimeType)
{
    // The C locale keeps the output untranslated, because the callers search it for fixed text.
    return RunTool({"env", "LC_ALL=C", "gio", "mime", mimeType});
}

} // namespace

void InstallApplication(const TempHome& home, const std::string& name, const std::string& mimeTypes)
{
    const fs::path folder = home.PackageData() / "applications";
    // Opening a file with this entry runs "true", which does nothing and succeeds.
    WriteFile(folder / name,
              "[Desktop Entry]\nType=Application\nName=App\nExec=true %F\nMimeType=" + mimeTypes);
    // GIO finds the entries for a type through the cache that this rebuilds.
    RunTool({"update-desktop-database", folder});
}

std::string DefaultApplication(const std::string& mimeType)
{
    return Field(GioMime(mimeType), ": ");
}

bool SkaloraIsOfferedFor(const std::string& mimeType)
{
    // The offered entries stand on lines of their own behind a tab; the line that names the
    // default has other text before the name and does not match.
    return GioMime(mimeType).find("\tskalora-") != std::string::npos;
}

std::string ContentType(const fs::path& file)
{
    return Field(RunTool({"gio", "info", "-a", "standard::content-type", file}), "content-type: ");
}

std::vector<fs::path> ValidDesktopEntries(const fs::path& folder)
{
    std::vector<fs::path> entries;
    // A missing folder gives an empty list, where the iterator alone would throw.
    if (fs::exists(folder))
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().extension() == ".desktop")
                entries.push_back(entry.path());
    for (const fs::path& entry : entries)
        RunTool({"desktop-file-validate", entry});
    return entries;
}

fs::path WriteScript(const fs::path& path, const std::string& commands)
{
    fs::permissions(WriteFile(path, "#!/bin/sh\n" + commands + '\n'), fs::perms::owner_all);
    return path;
}

} // namespace support

// The files by which a desktop learns of a program, and the folders they go to.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace platform {

/// The user's data folder, or the system-wide one for the administrator.
std::filesystem::path DataFolder();
std::filesystem::path GetSendToFolder();

/// An entry that hands files to a program. It does not show in the desktop's list of applications.
struct DesktopEntry {
    std::string Name;
    std::filesystem::path Program;
    std::filesystem::path WorkingFolder;
    std::set<std::string> MimeTypes;
};

/// These create the missing folders. A failure, which includes a path that is not UTF-8 and so
/// cannot stand in an entry, is a `std::filesystem::filesystem_error`.
void WriteDesktopEntry(const std::filesystem::path& file, const DesktopEntry& entry);
/// The form that KDE's file managers show in the context menu of the entry's types.
void WriteServiceMenu(const std::filesystem::path& file, const DesktopEntry& entry);

/// The entry of that name in the Send To menu.
std::filesystem::path SendToLink(std::string_view name);
/// Puts a program into the Send To menu. It will run in its own folder.
void CreateShellLink(std::string_view name, const std::filesystem::path& program);

} // namespace platform

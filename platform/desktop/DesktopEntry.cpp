/*
 * Builds the text of a desktop entry and puts it on disk. WriteDesktopEntry, WriteServiceMenu and
 * CreateShellLink start from TextOf, which throws before any folder or file is touched if the
 * program's path cannot be written as UTF-8. The first two then add the keys of their own kind,
 * and Write creates the missing folders and replaces the file.
 */
#include "platform/desktop/DesktopEntry.h"

#include "platform/base/FileReplacement.h"
#include "platform/base/IniText.h"
#include "platform/desktop/u_AdminFunc.h"

#include <QStandardPaths>
#include <fmt/format.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr std::string_view MainSection = "Desktop Entry";
constexpr std::string_view ThemeIcon = "image-x-generic";

std::string EscapedValue(std::string_view text)
{
    constexpr std::string_view Special = "\\\n\r\t";
    // Runs parallel to Special: the character at an index there is written as a backslash and the
    // letter at the same index here, so a tab becomes "\t". Change both together.
    constexpr std::string_view Letters = "\\nrt";
    std::string escaped;
    for (const char c : text) {
        if (const std::size_t index = Special.find(c); index != std::string_view::npos)
            escaped += {'\\', Letters[index]};
        else
            escaped += c;
    }
    return escaped;
}

std::string QuotedArgument(std::string_view argument)
{
    constexpr std::string_view NeedABackslash = "\"`$\\";
    std::string quoted = "\"";
    for (const char c : argument) {
        if (NeedABackslash.find(c) != std::string_view::npos)
            quoted += '\\';
        else if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + '"';
}

std::string ExecLine(const fs::path& program)
{
    // The first word of the line must not hold "=", and GIO looks for that file before it has turned
    // "%%" into "%". As an argument of a program that merely runs it, any path is safe.
    const bool needsStarter = program.native().find_first_of("=%") != std::string::npos;
    // "%F" stays outside the quotes, because a field code within a quoted argument is not
    // expanded. The path /opt/50%/app gives: nice -n 0 "/opt/50%%/app" %F
    return fmt::format("{}{} %F", needsStarter ? "nice -n 0 " : "", QuotedArgument(program.native()));
}

void AddCommand(IniText& text, std::string_view section, const DesktopEntry& entry)
{
    text.SetValue(section, "Name", EscapedValue(entry.Name));
    text.SetValue(section, "Icon", ThemeIcon);
    // Two layers of escaping, in this order: QuotedArgument for the command line, then
    // EscapedValue for the file. The path /opt/a$b is quoted as "/opt/a\$b" and stored as
    // "/opt/a\\$b".
    text.SetValue(section, "Exec", EscapedValue(ExecLine(entry.Program)));
}

IniText TextOf(const DesktopEntry& entry)
{
    if (!QByteArrayView(entry.Program.c_str()).isValidUtf8())
        RaiseFileError("cannot register", entry.Program, EILSEQ);

    IniText text;
    text.SetValue(MainSection, "Type", "Application");
    AddCommand(text, MainSection, entry);
    if (!entry.WorkingFolder.empty())
        text.SetValue(MainSection, "Path", EscapedValue(entry.WorkingFolder.native()));
    if (!entry.MimeTypes.empty())
        text.SetValue(MainSection, "MimeType", fmt::format("{};", fmt::join(entry.MimeTypes, ";")));
    return text;
}

void Write(const fs::path& file, const IniText& text)
{
    fs::create_directories(file.parent_path());
    ReplaceFile(file, AsBytes(text.Text()));
}

} // namespace

fs::path DataFolder()
{
    // The user's folder comes first, then the system's in the order of their precedence.
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // With no second folder in the list, an administrator gets the fallback.
    return folders.value(IsUserAnAdminCompat() ? 1 : 0, "/usr/local/share").toStdString();
}

fs::path GetSendToFolder()
{
    return DataFolder() / "Thunar/sendto";
}

void WriteDesktopEntry(const fs::path& file, const DesktopEntry& entry)
{
    IniText text = TextOf(entry);
    text.SetValue(MainSection, "NoDisplay", "true");
    Write(file, text);
}

void WriteServiceMenu(const fs::path& file, const DesktopEntry& entry)
{
    IniText text = TextOf(entry);
    text.SetValue(MainSection, "X-KDE-ServiceTypes", "KonqPopupMenu/Plugin");
    // The name before the semicolon must match the end of the section name "Desktop Action open",
    // or the menu has no command to show.
    text.SetValue(MainSection, "Actions", "open;");
    AddCommand(text, "Desktop Action open", entry);
    Write(file, text);
    // KDE trusts a menu in the user's folder only when it is executable.
    fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
}

fs::path SendToLink(std::string_view name)
{
    return GetSendToFolder() / fmt::format("{}.desktop", name);
}

void CreateShellLink(std::string_view name, const fs::path& program)
{
    Write(SendToLink(name),
          TextOf({.Name = std::string(name), .Program = program, .WorkingFolder = program.parent_path()}));
}

} // namespace platform

#include "platform/desktop/MimeApps.h"

#include "platform/base/FileReplacement.h"
#include "platform/base/IniText.h"
#include "platform/base/Text.h"
#include "platform/desktop/DesktopEntry.h"

#include <QMimeDatabase>
#include <QStandardPaths>
#include <fmt/format.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr std::string_view Added = "Added Associations";
constexpr std::string_view AddedByUs = "X-Skalora Added Associations";

/// A file that cannot be read says nothing, to us as to the desktop.
IniText ReadIfPossible(const fs::path& file)
{
    try {
        return IniText(AsText(ReadFile(file)));
    } catch (const fs::filesystem_error&) {
        return {};
    }
}

bool Contains(const Applications& applications, const std::string& name)
{
    return std::ranges::find(applications, name) != applications.end();
}

void AppendNew(Applications& applications, const Applications& more, const Applications& except = {})
{
    for (const std::string& name : more)
        if (!Contains(applications, name) && !Contains(except, name))
            applications.push_back(name);
}

Applications ReadList(const IniText& text, std::string_view section, std::string_view type)
{
    const std::string value = text.Value(section, type).value_or("");
    Applications applications;
    for (const std::string_view name : Split(value, ';'))
        if (!name.empty())
            applications.emplace_back(name);
    return applications;
}

void WriteList(IniText& text, std::string_view section, std::string_view type, const Applications& list)
{
    if (list.empty())
        text.RemoveKey(section, type);
    else
        text.SetValue(section, type, fmt::format("{};", fmt::join(list, ";")));
}

/// What a section lists under any of the type's names, which GIO takes only in their exact spelling.
Applications Listed(const fs::path& file, std::string_view section, const QMimeType& type)
{
    const IniText text = ReadIfPossible(file);
    Applications applications;
    const QStringList names = type.aliases() << type.name();
    for (const std::string& key : text.Keys(section))
        if (names.contains(QString::fromStdString(key), Qt::CaseSensitive))
            AppendNew(applications, ReadList(text, section, key));
    return applications;
}

/// In the order of their precedence.
std::vector<fs::path> ListFolders()
{
    std::vector<fs::path> folders;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation) +
                                     QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        folders.emplace_back(folder.toStdString());
    return folders;
}

Applications PinnedDefaults(const QMimeType& type)
{
    std::vector<std::string> files;
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts))
        files.push_back(desktop.toLower().toStdString() + "-mimeapps.list");
    files.insert(files.end(), {"mimeapps.list", "defaults.list"});

    Applications applications;
    for (const fs::path& folder : ListFolders())
        for (const std::string& file : files)
            AppendNew(applications, Listed(folder / file, "Default Applications", type));
    return applications;
}

Applications Associated(const QMimeType& type)
{
    Applications applications;
    Applications removed;
    for (const fs::path& folder : ListFolders()) {
        AppendNew(applications, Listed(folder / "mimeapps.list", Added, type), removed);
        AppendNew(removed, Listed(folder / "mimeapps.list", "Removed Associations", type));
        AppendNew(applications, Listed(folder / "mimeinfo.cache", "MIME Cache", type), removed);
    }
    return applications;
}

bool IsInstalled(const std::string& application)
{
    QString name = QString::fromStdString(application);
    QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, name);
    // A "-" may stand for the "/" behind a sub-folder.
    while (file.isEmpty() && name.contains('-'))
        file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                      name.replace(name.indexOf('-'), 1, '/'));
    if (file.isEmpty())
        return false;

    const IniText entry = ReadIfPossible(file.toStdString());
    const std::optional<std::string> program = entry.Value("Desktop Entry", "TryExec");
    return entry.Value("Desktop Entry", "Hidden") != "true" &&
           (!program || !QStandardPaths::findExecutable(QString::fromStdString(*program)).isEmpty());
}

/// The list of the data folder ranks below the user's own choices, which live with the settings.
fs::path OurListFile()
{
    return DataFolder() / "applications/mimeapps.list";
}

IniText ReadOurList()
{
    return fs::exists(OurListFile()) ? IniText(AsText(ReadFile(OurListFile()))) : IniText();
}

void WriteOurList(const IniText& list)
{
    const fs::path file = OurListFile();
    const std::string text = list.Text();
    if (text.empty() && !fs::is_symlink(file)) {
        fs::remove(file);
        return;
    }
    fs::create_directories(file.parent_path());
    ReplaceFile(file, AsBytes(text));
}

} // namespace

Applications ApplicationsFor(const std::string& mimeType)
{
    const QMimeDatabase database;
    const QString name = QString::fromStdString(mimeType);
    Applications applications;
    for (const QString& kind : QStringList{name} + database.mimeTypeForName(name).allAncestors()) {
        // Every file is of the default type in the end, but desktops do not open files as that.
        const QMimeType type = database.mimeTypeForName(kind);
        if (!type.isValid() || type.isDefault())
            continue;
        AppendNew(applications, PinnedDefaults(type));
        AppendNew(applications, Associated(type));
    }
    std::erase_if(applications, std::not_fn(IsInstalled));
    return applications;
}

void AddAssociations(const std::map<std::string, Applications>& applicationsByType)
{
    if (applicationsByType.empty())
        return;
    IniText list = ReadOurList();
    for (const auto& [type, wanted] : applicationsByType) {
        Applications all = ReadList(list, Added, type);
        Applications ours = ReadList(list, AddedByUs, type);
        AppendNew(ours, wanted, all);
        AppendNew(all, wanted);
        WriteList(list, Added, type, all);
        WriteList(list, AddedByUs, type, ours);
    }
    WriteOurList(list);
}

void WithdrawAssociations()
{
    IniText list = ReadOurList();
    const std::vector<std::string> types = list.Keys(AddedByUs);
    if (types.empty())
        return;
    for (const std::string& type : types) {
        Applications others;
        AppendNew(others, ReadList(list, Added, type), ReadList(list, AddedByUs, type));
        WriteList(list, Added, type, others);
        list.RemoveKey(AddedByUs, type);
    }
    WriteOurList(list);
}

} // namespace platform

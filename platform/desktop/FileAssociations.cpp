/*
 * Translates a key store of file types and verbs into what a Linux desktop reads: a MIME package,
 * desktop entries, service menus and application lists. PublishAssociations drives it: the keys
 * are collected into FileType and Verbs values, and the files are then rewritten from these. Files
 * from an earlier run are recognised by OurPrefix, so entries whose keys are gone disappear. Both
 * collections name their entries by a fixed rule, which lets WriteEntries and Associations arrive
 * at the same file names independently.
 */
#include "platform/desktop/FileAssociations.h"

#include "platform/base/FileReplacement.h"
#include "platform/base/ProgramFile.h"
#include "platform/base/Text.h"
#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/MimeApps.h"

#include <QCryptographicHash>
#include <QMimeDatabase>
#include <QProcess>
#include <fmt/core.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace platform {
namespace {

/// Marks the files that are written from the keys, in folders that are shared with other programs.
constexpr std::string_view OurPrefix = "skalora-shell-";
constexpr std::string_view EntryFolder = "applications";
constexpr std::string_view ServiceMenuFolder = "kio/servicemenus";
constexpr std::string_view OpenVerb = "Open";

using MimeTypes = std::set<std::string>;

// A type that the keys define themselves, with the program that opens it. Extension keeps its
// leading dot, which both methods cut off: ".abc" gives application/x-skalora-abc and
// skalora-shell-abc.desktop. Extensions lets through names with that dot only, so substr(1) cannot
// throw.
struct FileType {
    std::string Extension;
    std::string Description;
    fs::path Program;

    std::string MimeType() const { return "application/x-skalora-" + Extension.substr(1); }
    std::string EntryName() const { return fmt::format("{}{}.desktop", OurPrefix, Extension.substr(1)); }
};

/// What a verb is offered for: in KDE's service menus, and in the "Open With" menu of all desktops.
struct Offer {
    MimeTypes ServiceMenu;
    MimeTypes OpenWith;
};

struct Verb {
    std::string Caption;
    fs::path Program;
    Offer Types;
};

/// By the name of the desktop entry. Keys that agree in caption and program share one, so that no
/// menu shows it twice.
using Verbs = std::map<std::string, Verb>;

// For the owner "*" and the verb "Print" this reads the key *\shell\Print\command. The result is
// empty when ProgramOfCommand finds no program in that value.
std::optional<fs::path> ProgramOfVerb(const KeyStore& keys, std::string_view owner, std::string_view verb)
{
    return ProgramOfCommand(keys.Value(fmt::format("{}\\shell\\{}\\command", owner, verb)));
}

std::vector<std::string> Extensions(const KeyStore& keys)
{
    std::vector<std::string> names = keys.Subkeys("");
    std::erase_if(names, [](const std::string& name) { return !name.starts_with('.'); });
    return names;
}

std::vector<FileType> CollectFileTypes(const KeyStore& keys)
{
    std::vector<FileType> types;
    for (const std::string& extension : Extensions(keys)) {
        // An extension's own value names a second key, which holds the description and the verbs.
        // An extension without a program for its "Open" verb defines no type here.
        const std::string name = keys.Value(extension);
        if (const auto program = ProgramOfVerb(keys, name, OpenVerb))
            types.push_back({.Extension = extension, .Description = keys.Value(name), .Program = *program});
    }
    return types;
}

MimeTypes MimeTypesOf(std::span<const std::string> extensions)
{
    // The MIME database knows these files by their content only.
    static const std::map<std::string, std::string> usualExtensions = {
        {".JFIF", ".jpg"}, {".JIF", ".jpg"}, {".PDD", ".psd"}};

    MimeTypes types;
    for (const std::string& extension : extensions) {
        const auto usual = usualExtensions.find(ToUpperAscii(extension));
        // The database matches whole file names, so the extension gets a stem: ".png" is looked up
        // as "name.png" and ".jfif" as "name.jpg". An extension that matches no pattern adds
        // nothing, and the result may be empty.
        const std::string name = "name" + (usual == usualExtensions.end() ? extension : usual->second);
        for (const QMimeType& type : QMimeDatabase().mimeTypesForFileName(QString::fromStdString(name)))
            types.insert(type.name().toStdString());
    }
    return types;
}

std::string EntryNameOf(const std::string& caption, const fs::path& program)
{
    constexpr int Digits = 8;
    // The line feed keeps the two parts apart: without it, "ab" with "c" and "a" with "bc" would
    // hash alike. The name depends on caption and program alone, so it stays the same from run to
    // run.
    const QByteArray identity = QByteArray::fromStdString(caption + '\n' + program.native());
    const QByteArray hash = QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex();
    return fmt::format("{}{}.desktop", OurPrefix, hash.left(Digits).toStdString());
}

void AddVerbsOf(const KeyStore& keys, const std::string& owner, const Offer& offer, Verbs& verbs)
{
    for (const std::string& name : keys.Subkeys(owner + "\\shell")) {
        const std::optional<fs::path> program = ProgramOfVerb(keys, owner, name);
        // "Open" is left to CollectFileTypes, which makes it the type's main application. With no
        // type for the service menu, an entry would have nowhere to appear.
        if (!program || EqualsIgnoringCase(name, OpenVerb) || offer.ServiceMenu.empty())
            continue;
        const std::string caption = keys.Value(fmt::format("{}\\shell\\{}", owner, name));
        // try_emplace leaves an existing verb as it is, so the types below add to those gathered
        // from other owners. A verb found under both .png and .jpg with the same caption and
        // program ends as one entry with the types of both.
        Verb& verb = verbs.try_emplace(EntryNameOf(caption, *program), Verb{caption, *program}).first->second;
        verb.Types.ServiceMenu.insert(offer.ServiceMenu.begin(), offer.ServiceMenu.end());
        verb.Types.OpenWith.insert(offer.OpenWith.begin(), offer.OpenWith.end());
    }
}

Verbs CollectVerbs(const KeyStore& keys, std::span<const std::string> inPlaceOfAllFiles)
{
    const MimeTypes folders = {"inode/directory"};
    const MimeTypes allFiles = {"application/octet-stream"};

    Verbs verbs;
    AddVerbsOf(keys, "Folder", {.ServiceMenu = folders, .OpenWith = folders}, verbs);
    // The service menu can name one general type for all files, but "Open With" goes by the list
    // of each single type. There the caller's extensions stand in.
    AddVerbsOf(keys, "*", {.ServiceMenu = allFiles, .OpenWith = MimeTypesOf(inPlaceOfAllFiles)}, verbs);
    for (const std::string& extension : Extensions(keys)) {
        const MimeTypes types = MimeTypesOf({&extension, 1});
        // Verbs may hang on the extension itself or on the key that its value names, so both are
        // searched.
        for (const std::string& owner : {extension, keys.Value(extension)})
            AddVerbsOf(keys, owner, {.ServiceMenu = types, .OpenWith = types}, verbs);
    }
    return verbs;
}

std::string MimePackage(const std::vector<FileType>& types)
{
    // Also escapes double quotes, which the attribute values below need.
    const auto escaped = [](const std::string& text) {
        return QString::fromStdString(text).toHtmlEscaped().toStdString();
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const FileType& type : types)
        xml += fmt::format("  <mime-type type=\"{}\">\n"
                           "    <comment>{}</comment>\n"
                           "    <glob pattern=\"*{}\"/>\n"
                           "  </mime-type>\n",
                           escaped(type.MimeType()), escaped(type.Description), escaped(type.Extension));
    return xml + "</mime-info>\n";
}

void PublishMimeTypes(const std::vector<FileType>& types)
{
    const fs::path database = DataFolder() / "mime";
    const fs::path package = database / "packages" / fmt::format("{}types.xml", OurPrefix);
    if (!types.empty()) {
        fs::create_directories(package.parent_path());
        // Without types the package is deleted instead. If there was none to delete, the database
        // is unchanged and needs no update.
        ReplaceFile(package, AsBytes(MimePackage(types)));
    } else if (!fs::remove(package)) {
        return;
    }

    QProcess update;
    update.start("update-mime-database", {QString::fromStdString(database)});
    // waitForFinished also gives false when the program could not be started or exceeds the
    // default time limit, so a missing update-mime-database raises the error too.
    if (!update.waitForFinished() || update.exitStatus() != QProcess::NormalExit || update.exitCode() != 0)
        RaiseFileError("update-mime-database failed", database, EIO);
}

void RemoveOurEntries(const fs::path& folder)
{
    if (!fs::exists(folder))
        return;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename().native().starts_with(OurPrefix))
            fs::remove(entry.path());
}

void WriteEntries(const std::vector<FileType>& types, const Verbs& verbs)
{
    const fs::path entries = DataFolder() / EntryFolder;
    const fs::path serviceMenus = DataFolder() / ServiceMenuFolder;
    // Clearing comes before writing, since the new files carry the same prefix and would be
    // removed as well.
    RemoveOurEntries(entries);
    RemoveOurEntries(serviceMenus);

    for (const FileType& type : types)
        WriteDesktopEntry(entries / type.EntryName(),
                          {.Name = "Skalora", .Program = type.Program, .MimeTypes = {type.MimeType()}});
    for (const auto& [name, verb] : verbs) {
        // An entry in the data folder that named its types itself would outrank the installed
        // applications and open them from now on.
        WriteDesktopEntry(entries / name, {.Name = verb.Caption, .Program = verb.Program});
        // Here the types can be named, because a service menu adds an action and does not compete
        // to be the default application.
        WriteServiceMenu(
            serviceMenus / name,
            {.Name = verb.Caption, .Program = verb.Program, .MimeTypes = verb.Types.ServiceMenu});
    }
}

/// Unless a default is pinned, the first application of a type's list opens it. So a verb stands behind
/// all that are there now, and stays away from a type that nothing opens.
std::map<std::string, Applications> Associations(const std::vector<FileType>& types, const Verbs& verbs)
{
    std::map<std::string, Applications> lists;
    // Our own types get their opener first. Their lists are then not empty, so the loop below
    // appends verbs without asking ApplicationsFor.
    for (const FileType& type : types)
        lists[type.MimeType()] = {type.EntryName()};

    for (const auto& [name, verb] : verbs) {
        for (const std::string& type : verb.Types.OpenWith) {
            Applications& list = lists[type];
            // The first verb of a type fetches the present applications, less our own entries,
            // which would otherwise be listed again. With viewer.desktop present and verbs a and
            // b, the list grows to viewer, a, b. If nothing is left, the list stays empty, no verb
            // joins it, and it is erased at the end.
            if (list.empty()) {
                list = ApplicationsFor(type);
                std::erase_if(list, [](const std::string& other) { return other.starts_with(OurPrefix); });
            }
            if (!list.empty())
                list.push_back(name);
        }
    }
    std::erase_if(lists, [](const auto& entry) { return entry.second.empty(); });
    return lists;
}

} // namespace

KeyStore OpenAssociations()
{
    // The store lies under DataFolder, so an administrator works on other keys than a user does.
    return KeyStore(DataFolder() / "skalora/keys");
}

void PublishAssociations(const KeyStore& keys, std::span<const std::string> inPlaceOfAllFiles)
{
    const std::vector<FileType> types = CollectFileTypes(keys);
    PublishMimeTypes(types);

    const Verbs verbs = CollectVerbs(keys, inPlaceOfAllFiles);
    WriteEntries(types, verbs);
    // The old associations go before Associations is evaluated, so ApplicationsFor is asked about
    // the state without them. The entries that the new lists name have been written by then. An
    // exception in any of these steps leaves the keys unsaved.
    WithdrawAssociations();
    AddAssociations(Associations(types, verbs));

    // Last, because the keys are what the user is shown as the state of things.
    keys.Save();
}

} // namespace platform

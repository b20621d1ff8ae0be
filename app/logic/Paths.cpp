#include "app/logic/Paths.h"

#include "app/logic/Strings.h"
#include "app/logic/Unicode.h"
#include "platform/base/Text.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace app {
namespace {

bool IsDrive(std::string_view text)
{
    if (text.size() != 2 || text[1] != ':')
        return false;
    const char letter = platform::ToUpperAscii(text[0]);
    return letter >= 'A' && letter <= 'Z';
}

bool IsValidFolderName(std::string_view name)
{
    return !name.empty() && name.find_first_of(R"(:?/>|\<*")") == std::string_view::npos;
}

QString ShortenFolderOnce(QString folder)
{
    constexpr QLatin1String Ellipsis(".../");
    if (folder == "/" || folder == Ellipsis)
        return {};
    if (folder == QChar('/') + Ellipsis)
        return Ellipsis;

    const QString root = folder.startsWith('/') ? "/" : "";
    folder.remove(0, root.size());
    if (folder.startsWith(Ellipsis))
        folder.remove(0, Ellipsis.size());
    return root + Ellipsis + folder.mid(folder.indexOf('/') + 1);
}

} // namespace

std::string FolderOf(const fs::path& path)
{
    return path.native().substr(0, path.native().rfind('/') + 1);
}

std::string FileNameOf(const fs::path& path)
{
    return path.native().substr(path.native().rfind('/') + 1);
}

std::string ExtensionOf(const fs::path& path)
{
    const std::string name = FileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot);
}

std::string BaseNameOf(const fs::path& path)
{
    return StringReplaceW(FileNameOf(path), ExtensionOf(path), "");
}

QString TypeOf(const fs::path& path)
{
    return ToQString(ExtensionOf(path)).mid(1).toUpper();
}

fs::path ListedPathOf(const fs::path& file)
{
    fs::path listed;
    for (const fs::path& part : fs::absolute(file)) {
        if (part != ".")
            listed /= part;
    }
    return listed;
}

FileIdentity FileIdentityOf(const fs::path& path)
{
    if (std::optional<FileIdentity> file = ExistingFileIdentityOf(path))
        return *std::move(file);
    std::error_code unresolved;
    fs::path normal = fs::weakly_canonical(path, unresolved);
    if (unresolved)
        normal = fs::absolute(path, unresolved).lexically_normal();
    return {0, 0, unresolved ? path.lexically_normal() : std::move(normal)};
}

std::optional<FileIdentity> ExistingFileIdentityOf(const fs::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino, {}};
}

std::size_t FileIdentityHash::operator()(const FileIdentity& identity) const
{
    if (!identity.Path.empty())
        return fs::hash_value(identity.Path);
    return std::hash<ino_t>()(identity.Inode) ^ std::hash<dev_t>()(identity.Device) * 31;
}

bool IsValidFolderPath(std::string_view text)
{
    const char separator = text.starts_with('/') ? '/' : '\\';
    if (text.ends_with(separator))
        text.remove_suffix(1);

    const std::vector<std::string> parts = Explode({&separator, 1}, text);
    const bool hasRoot = separator == '/' || IsDrive(parts.front());
    return hasRoot && (parts.size() == 1 || IsValidFolderName(parts.back()));
}

QString ShortenPathToWidth(const QString& path, const TextWidth& textWidth, int width)
{
    QString folder = path.left(path.lastIndexOf('/') + 1);
    const QString name = path.mid(folder.size());
    while (!folder.isEmpty() && textWidth(folder + name) > width)
        folder = ShortenFolderOnce(folder);
    return folder + name;
}

} // namespace app

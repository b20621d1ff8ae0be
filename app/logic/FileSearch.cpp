/*
 * Answers questions about files and folders, and collects the files of a folder by their endings.
 * A search lists one folder, descends into its sub-folders and only then appends the folder's own
 * files, all into one vector. The set of visited folders is shared by the whole descent, so a
 * FileSearch object serves a single search.
 */
#include "app/logic/FileSearch.h"

#include "app/logic/Unicode.h"

#include <algorithm>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace app {
namespace {

class FileSearch {
public:
    FileSearch(const std::vector<std::string>& extensions, bool recurse) : recurse_(recurse)
    {
        // An empty ending matches every name. It keeps its place in the list, because the position
        // of an ending decides the order of the files.
        for (const std::string& extension : extensions)
            endings_.push_back(extension == AnyFile ? QString() : ToQString(extension));
    }

    void Search(const fs::path& folder, std::vector<fs::path>& found)
    {
        // Must come before the descent: a link that leads back to a parent folder would otherwise
        // recurse without end.
        if (!IsFirstVisit(folder))
            return;

        Listing listing = List(folder);
        std::ranges::sort(listing.Folders);
        for (const fs::path& subFolder : listing.Folders)
            Search(subFolder, found);

        // Pairs compare by position first, then by path: for ".jpg", ".png" the file b.jpg (0)
        // comes before a.png (1).
        std::ranges::sort(listing.Files);
        for (auto& [ending, file] : listing.Files)
            found.push_back(std::move(file));
    }

private:
    struct Listing {
        std::vector<fs::path> Folders;
        /// Each behind the position of the ending that it matches.
        std::vector<std::pair<std::size_t, fs::path>> Files;
    };

    bool IsFirstVisit(const fs::path& folder)
    {
        // stat follows links, so a folder and a link to it share device and inode. A folder that
        // cannot be queried counts as visited and is skipped.
        struct stat status {};
        return ::stat(folder.c_str(), &status) == 0 && visited_.emplace(status.st_dev, status.st_ino).second;
    }

    Listing List(const fs::path& folder) const
    {
        Listing listing;
        std::error_code error;
        for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
             entry.increment(error)) {
            // Kept apart from the loop's error, so that a broken link costs only its own entry and
            // does not end the listing.
            std::error_code brokenLink;
            if (entry->is_regular_file(brokenLink)) {
                if (const std::size_t ending = EndingOf(entry->path()); ending < endings_.size())
                    listing.Files.emplace_back(ending, entry->path());
            } else if (recurse_ && entry->is_directory(brokenLink)) {
                listing.Folders.push_back(entry->path());
            }
        }
        return listing;
    }

    std::size_t EndingOf(const fs::path& file) const
    {
        const QString name = ToQString(file.filename().native());
        const auto matches = [&](const QString& ending) {
            return ending.isEmpty() || name.endsWith(ending, Qt::CaseInsensitive);
        };
        // The first match wins. Without one the result is endings_.size(), which List takes as
        // "not wanted".
        return std::ranges::find_if(endings_, matches) - endings_.begin();
    }

    bool recurse_;
    std::vector<QString> endings_;
    std::set<std::pair<dev_t, ino_t>> visited_;
};

} // namespace

bool FileExists(const fs::path& path)
{
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

bool FolderExists(const fs::path& path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

bool MayCreateFilesIn(const fs::path& folder)
{
    // Climbs to the nearest folder that exists: for /a/b/c with only /a present, the rights on /a
    // decide. The root has no relative path and ends the climb.
    if (!FolderExists(folder) && folder.has_relative_path())
        return MayCreateFilesIn(folder.parent_path());
    // A new entry needs both the right to write and the right to enter, checked for the effective
    // user.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::int64_t GetFileSize64(const fs::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

std::vector<fs::path> FindFilesRecursive(const fs::path& folder, const std::vector<std::string>& extensions,
                                         bool recurse)
{
    std::vector<fs::path> found;
    if (!extensions.empty())
        FileSearch(extensions, recurse).Search(folder, found);
    return found;
}

} // namespace app

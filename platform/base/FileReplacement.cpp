#include "platform/base/FileReplacement.h"

#include <fmt/core.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr mode_t OwnerOnly = 0600;
constexpr mode_t AsTheUmaskAllows = 0666;
constexpr mode_t PermissionBits = 0777;

/// Also follows a link whose target does not exist yet, which `canonical` would not.
fs::path FollowLinks(fs::path path)
{
    constexpr int MostLinks = 40;
    for (int links = 0; fs::is_symlink(path); ++links) {
        if (links == MostLinks)
            RaiseFileError("cannot follow", path, ELOOP);
        path = path.parent_path() / fs::read_symlink(path);
    }
    return path;
}

/// The status of the file to replace, or nothing when there is none.
std::optional<struct stat> InspectTarget(const fs::path& target)
{
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        RaiseFileError("cannot inspect", target, errno);
    }
    if (!S_ISREG(status.st_mode))
        RaiseFileError("not a regular file", target, EINVAL);
    // Renaming asks only for the right to change the folder and would override a write protection.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        RaiseFileError("cannot replace", target, errno);
    return status;
}

/// Not derived from the target's name, which may already be as long as a name can be.
fs::path TemporarySibling(const fs::path& target)
{
    static std::random_device random;
    return target.parent_path() / fmt::format(".skalora-{:08x}{:08x}.tmp", random(), random());
}

/// Access control lists, and the tags and ratings of file managers. Some attributes are not ours
/// to set; the file is worth saving without them.
void CopyExtendedAttributes(const fs::path& from, int to)
{
    const auto fetch = [](auto get) {
        std::string text(std::max<ssize_t>(get(nullptr, 0), 0), '\0');
        if (!text.empty())
            text.resize(std::max<ssize_t>(get(text.data(), text.size()), 0));
        return text;
    };
    const std::string names =
        fetch([&](char* buffer, std::size_t size) { return ::listxattr(from.c_str(), buffer, size); });
    for (const char* name = names.data(); name < names.data() + names.size(); name += std::strlen(name) + 1) {
        const std::string value = fetch(
            [&](char* buffer, std::size_t size) { return ::getxattr(from.c_str(), name, buffer, size); });
        ::fsetxattr(to, name, value.data(), value.size(), 0);
    }
}

void CopyOwnerAndPermissions(const struct stat& from, const FileStream& to)
{
    // Only the administrator may give a file away; anybody may pass it to a group of their own.
    if (::fchown(to.Descriptor(), from.st_uid, from.st_gid) != 0)
        std::ignore = ::fchown(to.Descriptor(), static_cast<uid_t>(-1), from.st_gid);

    // The file systems of memory cards have no permissions and refuse to set any.
    if (::fchmod(to.Descriptor(), from.st_mode & PermissionBits) != 0 && errno != EPERM && errno != ENOTSUP &&
        errno != ENOSYS)
        RaiseFileError("cannot set the permissions", to.Path(), errno);
}

} // namespace

FileReplacement::FileReplacement(const fs::path& target)
    : target_(FollowLinks(target)), replaced_(InspectTarget(target_)),
      temporary_(TemporarySibling(target_), FileStream::Mode::CreateNew,
                 replaced_ ? OwnerOnly : AsTheUmaskAllows)
{
}

FileReplacement::~FileReplacement()
{
    if (!committed_)
        ::unlink(temporary_.Path().c_str());
}

void FileReplacement::Commit()
{
    if (replaced_) {
        CopyExtendedAttributes(target_, temporary_.Descriptor());
        CopyOwnerAndPermissions(*replaced_, temporary_);
        // The rename may reach the disk before the data does; a power cut would then lose both files.
        temporary_.FlushToDisk();
        temporary_.Close();
        fs::rename(temporary_.Path(), target_);
    } else {
        // Nobody has agreed to replace a file that appeared in the meantime.
        temporary_.Close();
        RenameWithoutReplacing(temporary_.Path(), target_);
    }
    committed_ = true;
}

void ReplaceFile(const fs::path& target, ByteView content)
{
    FileReplacement replacement(target);
    replacement.Output().Write(content);
    replacement.Commit();
}

void RenameWithoutReplacing(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return;
    if (errno != EINVAL && errno != ENOSYS)
        RaiseFileError("cannot rename to", to, errno);

    // Network and user-space file systems lack the flag. Creating the name claims it just as surely.
    const FileStream claim(to, FileStream::Mode::CreateNew);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        RaiseFileError("cannot rename to", to, error);
    }
}

} // namespace platform

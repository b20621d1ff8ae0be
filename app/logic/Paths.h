// The parts of a path as the user's patterns see them. Unlike in `std::filesystem`, the extension
// of ".jpg" is ".jpg" and a folder ends in its separator.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace app {

/// Up to and including the last "/".
std::string FolderOf(const std::filesystem::path& path);
/// After the last "/".
std::string FileNameOf(const std::filesystem::path& path);
/// From the last "." of the file name on, with the dot; empty when there is none.
std::string ExtensionOf(const std::filesystem::path& path);
/// The file name without any occurrence of its extension: "a" for "a.jpg.jpg".
std::string BaseNameOf(const std::filesystem::path& path);
/// The extension in upper case and without the dot, as the lists show it.
QString TypeOf(const std::filesystem::path& path);

/// Absolute, and without "." and doubled separators, which would hide that a file is listed twice.
/// ".." stays, since behind a link it does not lead to the folder that its spelling suggests.
std::filesystem::path ListedPathOf(const std::filesystem::path& file);

/// The file that a path names, so that two spellings of it, or a link to it, are seen to be one.
struct FileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    std::filesystem::path Path; ///< Only where there is no file.

    bool operator==(const FileIdentity&) const = default;
};

/// Its device and inode where the file exists, with links followed; else the path made absolute and
/// normal, with the links of the folders that exist resolved.
FileIdentity FileIdentityOf(const std::filesystem::path& path);
/// Only where the file exists, which asks the file system once.
std::optional<FileIdentity> ExistingFileIdentityOf(const std::filesystem::path& path);

struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& identity) const;
};

/// Whether the text has the form of an absolute folder path, ours or one with a drive letter. The
/// folder need not exist.
bool IsValidFolderPath(std::string_view text);

using TextWidth = std::function<int(const QString&)>;

/// Replaces the leading folders by "...", one by one, until the path fits. The file name is never
/// cut, so the result can still be too wide.
QString ShortenPathToWidth(const QString& path, const TextWidth& textWidth, int width);

} // namespace app

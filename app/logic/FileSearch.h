// Asking the file system. What cannot be read counts as not being there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

/// A regular file, or a link to one.
bool FileExists(const std::filesystem::path& path);
bool FolderExists(const std::filesystem::path& path);
/// For a folder that does not exist yet, whether the user may create it.
bool MayCreateFilesIn(const std::filesystem::path& folder);

/// The size in bytes, or -1 when there is no such file.
std::int64_t GetFileSize64(const std::filesystem::path& path);

/// In the place of an extension, matches every file.
inline constexpr const char* AnyFile = "*.*";

/// The regular files whose names end in one of the extensions (".jpg"), whatever their case. The
/// files of sub-folders come first, then the folder's own: grouped in the order of the extensions,
/// and by name within a group. A folder that links lead to more than once is searched once.
std::vector<std::filesystem::path> FindFilesRecursive(const std::filesystem::path& folder,
                                                      const std::vector<std::string>& extensions,
                                                      bool recurse);

} // namespace app

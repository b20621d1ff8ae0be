/*
 * Holds the default choice for a folder search: all endings listed here, sub-folders included.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

namespace app {

// In the form that FindFilesRecursive expects; given this list, it groups a folder's files in this
// order.
inline constexpr std::array ReadableExtensions = {
    ".bmp", ".dib", ".jpg",  ".jpeg", ".jfif", ".jpe", ".jif", ".png", ".mng", ".jng", ".gif",
    ".dds", ".tga", ".pbm",  ".pgm",  ".ppm",  ".pam", ".pfm", ".jp2", ".j2k", ".j2c", ".jpx",
    ".jpc", ".tif", ".tiff", ".psd",  ".pdd",  ".pcx", ".xpm", ".ico", ".cur",
};

/// Which files the search of a folder finds.
struct FolderFilter {
    std::vector<std::string> Extensions{ReadableExtensions.begin(), ReadableExtensions.end()};
    bool SubFolders = true;
};

} // namespace app

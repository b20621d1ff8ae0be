// Files as the desktop passes them around. QUrl would turn the bytes of a name that is not UTF-8
// into question marks, so these work on the encoded form.
#pragma once

#include <QByteArray>

#include <filesystem>
#include <vector>

namespace platform {

inline constexpr const char* UriListType = "text/uri-list";

QByteArray FileUri(const std::filesystem::path& path);

/// The local files of a `text/uri-list`; comments and other kinds of address are left out.
std::vector<std::filesystem::path> FilesOfUriList(const QByteArray& list);

} // namespace platform

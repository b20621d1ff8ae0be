#pragma once

#include "platform/base/Bytes.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace support {

/// A new empty folder that is removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

    /// The files in it at any depth, hidden ones included, as sorted relative paths.
    std::vector<std::string> Files() const;

private:
    std::filesystem::path path_;
};

/// Creates the missing folders too, and gives the path back.
std::filesystem::path WriteFile(const std::filesystem::path& path, platform::ByteView content);
std::filesystem::path WriteFile(const std::filesystem::path& path, std::string_view content);
std::string ReadText(const std::filesystem::path& path);

/// While it lives, a write fails once a file would grow beyond the size, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit former_{};
};

/// While it lives, permissions bind the process even when the tests run as root. The folder and
/// what it holds are handed to the user that stands in.
class OrdinaryUser {
public:
    explicit OrdinaryUser(const TempFolder& home);
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    bool wasRoot_;
};

} // namespace support

#pragma once

#include "platform/base/FileStream.h"

#include <filesystem>
#include <optional>

#include <sys/stat.h>

namespace platform {

/// The one way to save a file. The new content goes into a temporary file beside the target and
/// takes the target's place in a single step, so whatever fails, and whenever the process dies, the
/// target is either as it was or complete. Without `Commit` nothing is left behind.
///
/// A link is followed, an existing file keeps its permissions, and one that the user may not write
/// is refused. Failures are `std::filesystem::filesystem_error`.
class FileReplacement {
public:
    explicit FileReplacement(const std::filesystem::path& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    Stream& Output() { return temporary_; }
    void Commit();

private:
    std::filesystem::path target_;
    std::optional<struct stat> replaced_;
    FileStream temporary_;
    bool committed_ = false;
};

/// Creates or replaces a file through a FileReplacement.
void ReplaceFile(const std::filesystem::path& target, ByteView content);

/// Renames, but fails with `std::errc::file_exists` rather than replace anything.
void RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace platform

#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct RenameSettings {
    std::string Mask;
    std::string StartNumber; ///< Anything but a whole number counts as 1.
    std::string Search;
    std::string Replacement;
    bool ReplaceInName = false;
    bool ReplaceInExtension = false;
};

/// The new name for the file at a position, counted from 0, in a list of `rowCount` files.
std::string RenameName(const std::string& fileName, int position, int rowCount,
                       const RenameSettings& settings);

/// The extensions, each with its dot, of a filter such as "jpg, bmp".
std::vector<std::string> FilterExtensions(std::string_view filter);

enum class RenameStatus { Added, Renamed, Unchanged, TargetExists, Failed };

struct RenameResult {
    RenameStatus Status;
    std::filesystem::path Path; ///< Where the file is now.
};

/// Renames the files of a list one by one. It never replaces a file and never leaves a file's folder.
class RenameRun {
public:
    RenameRun(RenameSettings settings, int rowCount) : settings_(std::move(settings)), rowCount_(rowCount) {}

    /// Nothing when the file has vanished.
    std::optional<RenameResult> Rename(const std::filesystem::path& file, int position);

    int Renamed() const { return static_cast<int>(newPaths_.size()); }
    int NotRenamed() const { return notRenamed_; }

private:
    RenameSettings settings_;
    int rowCount_;
    std::set<std::filesystem::path> newPaths_;
    int notRenamed_ = 0;
};

} // namespace app

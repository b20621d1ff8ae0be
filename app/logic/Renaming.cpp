/*
 * Turns a mask into new file names and carries out the renames of a list. The name is built first
 * from the mask, the row's position and the search text; it is then checked to be a plain file
 * name, and only then is the file moved within its folder. A run remembers the paths it has given
 * out, so one object has to serve the whole list.
 */
#include "app/logic/Renaming.h"

#include "app/logic/FileSearch.h"
#include "app/logic/Numbers.h"
#include "app/logic/Paths.h"
#include "app/logic/Strings.h"
#include "platform/base/FileReplacement.h"

#include <fmt/core.h>

namespace fs = std::filesystem;

namespace app {
namespace {

std::string WithNumbers(std::string name, std::int64_t number, int rowCount)
{
    const std::string count = std::to_string(rowCount);
    // The sign is written apart so that the zeros pad the digits alone. With 120 rows the width is
    // 3, so 7 becomes 007 and -7 becomes -007.
    const std::string padded = fmt::format("{}{:0{}}", number < 0 ? "-" : "", std::abs(number), count.size());
    name = StringReplaceW(name, "%num%", std::to_string(number));
    name = StringReplaceW(name, "%0num%", padded);
    return StringReplaceW(name, "%abs%", count);
}

/// The key filters do not see what a configuration or the clipboard puts into the mask.
bool IsFileName(const std::string& name)
{
    // A slash would lead into another folder, and a zero byte would end the name early in a system
    // call.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

RenameResult RenameFile(const fs::path& file, const std::string& newName)
{
    if (!IsFileName(newName))
        return {RenameStatus::Failed, file};
    if (newName == FileNameOf(file))
        return {RenameStatus::Unchanged, file};
    try {
        const fs::path target = FolderOf(file) + newName;
        platform::RenameWithoutReplacing(file, target);
        return {RenameStatus::Renamed, target};
    } catch (const fs::filesystem_error& error) {
        // A taken name is told apart from other file system errors. Either way the result carries
        // the old path, because the file has not moved.
        return {error.code() == std::errc::file_exists ? RenameStatus::TargetExists : RenameStatus::Failed,
                file};
    }
}

} // namespace

std::string RenameName(const std::string& fileName, int position, int rowCount,
                       const RenameSettings& settings)
{
    if (fileName.empty())
        return {};
    // The position counts from 0: with a start of 5 the third row gets 5 + 2 = 7.
    const std::int64_t start = ParseInteger(settings.StartNumber).value_or(1);
    const std::string name = WithNumbers(StringReplaceW(settings.Mask, "%name%", BaseNameOf(fileName)),
                                         start + position, rowCount);
    const std::string extension = ExtensionOf(fileName);

    const auto replacedIf = [&](bool wanted, const std::string& text) {
        return wanted ? StringReplaceW(text, settings.Search, settings.Replacement) : text;
    };
    // Only then can the search text reach across the dot.
    if (settings.ReplaceInName && settings.ReplaceInExtension)
        return replacedIf(true, name + extension);
    return replacedIf(settings.ReplaceInName, name) + replacedIf(settings.ReplaceInExtension, extension);
}

std::vector<std::string> FilterExtensions(std::string_view filter)
{
    std::vector<std::string> extensions;
    // Spaces go before the split, and empty parts are dropped: "jpg, ,bmp" gives .jpg and .bmp.
    for (const std::string& part : Explode(",", StringReplaceW(filter, " ", "")))
        if (!part.empty())
            extensions.push_back('.' + part);
    return extensions;
}

std::optional<RenameResult> RenameRun::Rename(const fs::path& file, int position)
{
    // When this run has given the name away, the file that the row stood for was gone before.
    if (newPaths_.contains(file) || !FileExists(file))
        return std::nullopt;

    // An unchanged name counts as not renamed, like a failure. A vanished file has returned above
    // and is in neither count.
    RenameResult result = RenameFile(file, RenameName(FileNameOf(file), position, rowCount_, settings_));
    if (result.Status == RenameStatus::Renamed)
        newPaths_.insert(result.Path);
    else
        ++notRenamed_;
    return result;
}

} // namespace app

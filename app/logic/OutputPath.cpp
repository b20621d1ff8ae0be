#include "app/logic/OutputPath.h"

#include "app/logic/Paths.h"
#include "app/logic/Strings.h"

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace app {
namespace {

bool SaysKeep(std::string_view pattern)
{
    return pattern == "<beibehalten>" || pattern == "<keep>";
}

std::string WithOurSeparators(std::string_view pattern)
{
    return StringReplaceW(pattern, "\\", "/");
}

/// In a single replacement, so that nothing in the folder's own name is taken for a placeholder.
std::string WithFolder(std::string_view pattern, std::string_view folder)
{
    return StringReplaceW(StringReplaceW(pattern, "%ordner%", "%folder%"), "%folder%", folder);
}

bool IsFolderOfThisPlatform(std::string_view text)
{
    // Translated, the name of a network share would pass for a folder under the root.
    const bool namesShare = text.starts_with("\\\\");
    const std::string folder = WithOurSeparators(text);
    return !namesShare && folder.starts_with('/') && IsValidFolderPath(folder);
}

fs::path OutputFolder(const fs::path& source, std::string_view pattern)
{
    const std::string sourceFolder = FolderOf(fs::absolute(source));
    if (SaysKeep(pattern))
        return sourceFolder;
    return StringReplaceW(WithFolder(WithOurSeparators(pattern), sourceFolder), "//", "/");
}

std::string OutputName(const SourceEntry& source, std::string_view pattern)
{
    if (SaysKeep(pattern))
        return BaseNameOf(source.Path);

    const std::string count = fmt::to_string(source.Count);
    const std::string width = fmt::to_string(source.Size.Width);
    const std::string height = fmt::to_string(source.Size.Height);
    const std::pair<std::string_view, std::string> placeholders[] = {
        {"%name%", BaseNameOf(source.Path)},
        {"%num%", fmt::to_string(source.Number)},
        {"%0num%", fmt::format("{:0{}}", source.Number, count.size())},
        {"%abs%", count},
        {"%breite%", width},
        {"%höhe%", height},
        {"%width%", width},
        {"%height%", height},
    };
    std::string name(pattern);
    for (const auto& [placeholder, value] : placeholders)
        name = StringReplaceW(name, placeholder, value);
    return name;
}

std::string WithExtension(const std::string& name, const fs::path& source, std::string_view format)
{
    if (SaysKeep(format))
        return name + ExtensionOf(source);
    const std::size_t dash = format.find(" - ");
    const std::string text =
        dash == std::string_view::npos ? "" : StringReplaceW(format.substr(0, dash), "*", "");
    return text.starts_with('.') ? name + text : text + name;
}

} // namespace

std::optional<PatternFault> CheckPatterns(const OutputSettings& settings)
{
    if (settings.Folder.empty())
        return PatternFault{MessageKind::keinordner, ""};
    if (const std::string sample = WithFolder(settings.Folder, "/Ordner/");
        !SaysKeep(settings.Folder) && !IsFolderOfThisPlatform(sample))
        return PatternFault{MessageKind::ordnerfalsch, sample};
    if (settings.Name.empty())
        return PatternFault{MessageKind::keinname, ""};
    return std::nullopt;
}

fs::path OutputPathOf(const SourceEntry& source, const OutputSettings& settings)
{
    if (settings.OverwriteSources)
        return source.Path;
    // Joined as text: a path would start over at a name that begins with "/".
    fs::path path = OutputFolder(source.Path, settings.Folder) / "";
    return path += WithExtension(OutputName(source, settings.Name), source.Path, settings.Format);
}

} // namespace app

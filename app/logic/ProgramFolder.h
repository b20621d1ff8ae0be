#pragma once

#include <filesystem>

namespace app {

/// Where the program keeps its configurations: beside the executable if the user may write there,
/// otherwise among the user's settings. That folder need not exist yet.
std::filesystem::path ProgramFolder(const std::filesystem::path& executable);

} // namespace app

#pragma once

#include <filesystem>
#include <vector>

namespace platform {

/// Offers the files so that a file manager's "Paste" copies them.
void CopyFilesToClipboard(const std::vector<std::filesystem::path>& files);

} // namespace platform

#pragma once

#include <QWidget>

#include <filesystem>
#include <functional>
#include <vector>

namespace app {

/// Lets files be dropped anywhere on the window while it is enabled. The handler runs after the drop
/// has ended, so that the program that the files come from does not wait for it.
void AcceptDroppedFiles(QWidget& window,
                        std::function<void(const std::vector<std::filesystem::path>&)> handler);

} // namespace app

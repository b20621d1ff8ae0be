// The desktop's folder browser, and the icons that it shows for files.
#pragma once

#include <QIcon>
#include <QString>

#include <filesystem>
#include <optional>

class QWidget;

namespace platform {

/// Nothing when the user cancels. Without a folder to start in, it starts in the user's home.
std::optional<QString> BrowseForFolder(QWidget* owner, const QString& title, const QString& start = {});

QIcon GetSystemIcon(const std::filesystem::path& file);

} // namespace platform

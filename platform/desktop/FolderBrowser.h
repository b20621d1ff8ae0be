#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace platform {

/// Nothing when the user cancels. Without a folder to start in, it starts in the user's home.
std::optional<QString> BrowseForFolder(QWidget* owner, const QString& title, const QString& start = {});

} // namespace platform

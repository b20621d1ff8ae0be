// What the desktop's file manager does for us. Nothing here waits for it.
#pragma once

#include <QIcon>

#include <filesystem>

class QWidget;

namespace platform {

/// Opens the file's folder, with the file selected where the file manager can do that.
void ShowInFileManager(QWidget* owner, const std::filesystem::path& file);

/// The file manager's properties sheet, or a small box of our own when no file manager offers one.
void ShowFileProperties(QWidget* owner, const std::filesystem::path& file);

/// The icon that stands for the file.
QIcon GetSystemIcon(const std::filesystem::path& file);

} // namespace platform

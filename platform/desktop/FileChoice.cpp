#include "platform/desktop/FileChoice.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>

namespace platform {

std::optional<QString> BrowseForFolder(QWidget* owner, const QString& title, const QString& start)
{
    QString folder =
        QFileDialog::getExistingDirectory(owner, title, start.isEmpty() ? QDir::homePath() : start);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

QIcon GetSystemIcon(const std::filesystem::path& file)
{
    const QFileIconProvider icons;
    const QIcon icon = icons.icon(QFileInfo(QString::fromStdString(file.native())));
    return icon.isNull() ? icons.icon(QFileIconProvider::File) : icon;
}

} // namespace platform

#include "platform/desktop/FolderBrowser.h"

#include <QDir>
#include <QFileDialog>

namespace platform {

std::optional<QString> BrowseForFolder(QWidget* owner, const QString& title, const QString& start)
{
    QString folder =
        QFileDialog::getExistingDirectory(owner, title, start.isEmpty() ? QDir::homePath() : start);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

} // namespace platform

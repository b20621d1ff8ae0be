#include "platform/desktop/Clipboard.h"

#include "platform/desktop/FileUris.h"

#include <QByteArrayList>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace platform {

void CopyFilesToClipboard(const std::vector<std::filesystem::path>& files)
{
    QByteArrayList uris;
    for (const std::filesystem::path& file : files)
        uris.push_back(FileUri(file));

    auto content = std::make_unique<QMimeData>();
    content->setData(UriListType, uris.join("\r\n") + "\r\n");
    // GNOME's file manager takes a newline at the end for one more, empty, address and pastes nothing.
    content->setData("x-special/gnome-copied-files", "copy\n" + uris.join('\n'));
    QGuiApplication::clipboard()->setMimeData(content.release());
}

} // namespace platform

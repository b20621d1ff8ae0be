#include "app/windows/FileDrop.h"

#include "app/windows/Inputs.h"
#include "platform/desktop/FileUris.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

namespace fs = std::filesystem;

namespace app {

void AcceptDroppedFiles(QWidget& window, std::function<void(const std::vector<fs::path>&)> handler)
{
    window.setAcceptDrops(true);
    // A text box would take a dropped file's address for text.
    for (QLineEdit* box : window.findChildren<QLineEdit*>())
        box->setAcceptDrops(false);

    Intercept(window, [&window, handler = std::move(handler)](QEvent& event) {
        if (event.type() != QEvent::DragEnter && event.type() != QEvent::DragMove &&
            event.type() != QEvent::Drop)
            return false;

        auto& drop = static_cast<QDropEvent&>(event);
        std::vector<fs::path> files = platform::FilesOfUriList(drop.mimeData()->data(platform::UriListType));
        // Never the proposed action: told that we have moved the files, their source would delete them.
        drop.setDropAction(Qt::CopyAction);
        drop.setAccepted(window.isEnabled() && !files.empty() && drop.dropAction() == Qt::CopyAction);
        if (event.type() == QEvent::Drop && drop.isAccepted())
            QTimer::singleShot(0, &window, [handler, files = std::move(files)] { handler(files); });
        return true;
    });
}

} // namespace app

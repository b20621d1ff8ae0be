#include "platform/desktop/FileManager.h"

#include "platform/desktop/FileUris.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileIconProvider>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QUrl>

#include <functional>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

void AskFileManager(QWidget* owner, const char* method, const fs::path& file, std::function<void()> fallback)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        fallback();
        return;
    }

    const QString service = "org.freedesktop.FileManager1";
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, "/org/freedesktop/FileManager1", service, method);
    const QString noStartupId = "";
    call << QStringList{FileUri(file)} << noStartupId;

    auto* reply = new QDBusPendingCallWatcher(bus.asyncCall(call), owner);
    QObject::connect(reply, &QDBusPendingCallWatcher::finished, owner,
                     [reply, fallback = std::move(fallback)] {
                         reply->deleteLater();
                         if (reply->isError())
                             fallback();
                     });
}

/// Borrows the column titles of the file dialog, which Qt has in every language.
QString PropertyLine(const char* title, const QString& value)
{
    return QCoreApplication::translate("QFileSystemModel", title, "All other platforms") + ": " + value;
}

void ShowPropertiesBox(QWidget* owner, const fs::path& file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return;

    const QLocale locale;
    const QString path = QString::fromStdString(file.native());
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(status.st_mtime);
    const QStringList lines = {
        PropertyLine("Name", path),
        PropertyLine("Type", QMimeDatabase().mimeTypeForFile(path).comment()),
        PropertyLine("Size", locale.formattedDataSize(status.st_size)),
        PropertyLine("Date Modified", locale.toString(modified, QLocale::ShortFormat)),
    };

    auto* box = new QMessageBox(QMessageBox::Information, QString::fromStdString(file.filename().native()),
                                lines.join('\n'), QMessageBox::Ok, owner);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

void ShowInFileManager(QWidget* owner, const fs::path& file)
{
    AskFileManager(owner, "ShowItems", file, [folder = fs::absolute(file).parent_path()] {
        QDesktopServices::openUrl(QUrl::fromEncoded(FileUri(folder)));
    });
}

void ShowFileProperties(QWidget* owner, const fs::path& file)
{
    AskFileManager(owner, "ShowItemProperties", file, [owner, file] { ShowPropertiesBox(owner, file); });
}

QIcon GetSystemIcon(const fs::path& file)
{
    const QFileIconProvider icons;
    const QIcon icon = icons.icon(QFileInfo(QString::fromStdString(file.native())));
    return icon.isNull() ? icons.icon(QFileIconProvider::File) : icon;
}

} // namespace platform

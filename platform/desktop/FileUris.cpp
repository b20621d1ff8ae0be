#include "platform/desktop/FileUris.h"

#include <QList>
#include <QSysInfo>

#include <optional>

namespace fs = std::filesystem;

namespace platform {
namespace {

bool IsThisMachine(const QByteArray& host)
{
    return host.isEmpty() || host == "localhost" || host == QSysInfo::machineHostName().toUtf8();
}

std::optional<fs::path> LocalFileOf(QByteArray uri)
{
    const QByteArray scheme = "file:";
    if (!uri.startsWith(scheme))
        return std::nullopt;
    uri.remove(0, scheme.size());

    if (uri.startsWith("//")) {
        const qsizetype pathStart = uri.indexOf('/', 2);
        if (pathStart < 0 || !IsThisMachine(uri.sliced(2, pathStart - 2)))
            return std::nullopt;
        uri.remove(0, pathStart);
    }

    const QByteArray path = QByteArray::fromPercentEncoding(uri);
    if (!path.startsWith('/') || path.contains('\0'))
        return std::nullopt;
    return path.toStdString();
}

} // namespace

QByteArray FileUri(const fs::path& path)
{
    return "file://" + QByteArray::fromStdString(fs::absolute(path).native()).toPercentEncoding("/");
}

std::vector<fs::path> FilesOfUriList(const QByteArray& list)
{
    std::vector<fs::path> files;
    for (const QByteArray& line : list.split('\n')) {
        if (std::optional<fs::path> file = LocalFileOf(line.trimmed()))
            files.push_back(std::move(*file));
    }
    return files;
}

} // namespace platform

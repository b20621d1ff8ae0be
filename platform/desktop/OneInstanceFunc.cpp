// The message is the command line followed by a zero byte; the reply is one of two 32-bit numbers.
#include "platform/desktop/OneInstanceFunc.h"

#include "platform/base/Bytes.h"
#include "platform/base/ProgramFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#include <optional>

#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

enum class Reply : std::uint32_t { Handled = 0x534B'0001, NotHandled = 0x534B'0002 };

constexpr char Quote = '"';
constexpr char EndOfMessage = '\0';
constexpr int NoTimeLimit = -1;

/// Empty when the user has no folder that is theirs alone.
QString SocketFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

/// The process id completes the name. The executable's path is hashed, as a socket's path is short.
QString SocketNamePrefix()
{
    constexpr int Digits = 16;
    const QByteArray hash = QCryptographicHash::hash(ProgramFile().c_str(), QCryptographicHash::Sha256);
    return QString("OneInstUtilWnd:%1-").arg(hash.toHex().left(Digits));
}

/// The process at the other end, if it is one of this user's.
std::optional<pid_t> TrustedPeer(const QLocalSocket& socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) !=
            0 ||
        peer.uid != ::geteuid())
        return std::nullopt;
    return peer.pid;
}

/// The running instance has another current folder.
std::string CommandLineToSend(std::span<const fs::path> parameters)
{
    std::vector<fs::path> parts = {ProgramFile()};
    for (const fs::path& parameter : parameters) {
        std::error_code leftEmpty;
        parts.push_back(fs::absolute(parameter, leftEmpty));
    }
    return QuotedParams(parts);
}

bool HandOver(const QString& socketFile, const std::string& commandLine)
{
    QLocalSocket socket;
    socket.connectToServer(socketFile);
    if (!socket.waitForConnected()) {
        if (socket.error() == QLocalSocket::ConnectionRefusedError)
            QFile::remove(socketFile); // Its instance has crashed.
        return false;
    }
    if (!TrustedPeer(socket))
        return false;

    socket.write(QByteArray::fromStdString(commandLine + EndOfMessage));
    // The other instance may have to ask the user something first.
    while (socket.bytesAvailable() < qint64{sizeof(Reply)})
        if (!socket.waitForReadyRead(NoTimeLimit))
            return false;
    return Load<Reply>(AsBytes(socket.readAll().toStdString()).data()) == Reply::Handled;
}

} // namespace

std::string QuotedParams(std::span<const fs::path> parts)
{
    std::string commandLine;
    for (const fs::path& part : parts) {
        if (!commandLine.empty())
            commandLine += ' ';
        commandLine += Quote;
        for (const char c : part.native())
            commandLine.append(c == Quote ? 2 : 1, c);
        commandLine += Quote;
    }
    return commandLine;
}

std::vector<fs::path> ParseQuotedParams(std::string_view commandLine)
{
    std::vector<fs::path> parts;
    std::optional<std::string> openPart;
    for (std::size_t i = 0; i < commandLine.size(); ++i) {
        if (!openPart) {
            if (commandLine[i] == Quote)
                openPart.emplace();
        } else if (commandLine[i] != Quote) {
            *openPart += commandLine[i];
        } else if (commandLine.substr(i + 1).starts_with(Quote)) {
            *openPart += commandLine[++i];
        } else {
            parts.emplace_back(*openPart);
            openPart.reset();
        }
    }
    return parts;
}

bool NotifyRunningInstance(std::span<const fs::path> parameters)
{
    if (parameters.empty())
        return false;
    const QString folder = SocketFolder();
    if (folder.isEmpty())
        return false;

    const std::string commandLine = CommandLineToSend(parameters);
    const QFileInfoList newestFirst =
        QDir(folder).entryInfoList({SocketNamePrefix() + '*'}, QDir::System, QDir::Time);
    return std::ranges::any_of(
        newestFirst, [&](const QFileInfo& socket) { return HandOver(socket.filePath(), commandLine); });
}

InstanceListener::InstanceListener(NewInstanceHook hook) : hook_(std::move(hook))
{
    const QString folder = SocketFolder();
    if (folder.isEmpty())
        return;
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] { Accept(); });
    // With this option the socket gets its name only once it listens, and replaces one left behind.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.setListenBacklogSize(SOMAXCONN);
    server_.listen(QDir(folder).filePath(SocketNamePrefix() + QString::number(::getpid())));
}

void InstanceListener::Accept()
{
    while (QLocalSocket* connection = server_.nextPendingConnection()) {
        QObject::connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        if (const std::optional<pid_t> sender = TrustedPeer(*connection)) {
            // Queued, because the socket may be deleted while the hook runs its event loop.
            QObject::connect(
                connection, &QLocalSocket::readyRead, connection, [=, this] { Answer(*connection, *sender); },
                Qt::QueuedConnection);
        } else {
            connection->abort();
        }
    }
}

void InstanceListener::Answer(QLocalSocket& connection, pid_t sender)
{
    if (!connection.peek(connection.bytesAvailable()).endsWith(EndOfMessage))
        return;
    const std::string commandLine = connection.readAll().chopped(1).toStdString();

    const QPointer<QLocalSocket> stillOpen = &connection;
    bool allow = false;
    hook_(sender, commandLine, allow);
    if (!stillOpen)
        return;
    const Reply reply = allow ? Reply::NotHandled : Reply::Handled;
    connection.write(reinterpret_cast<const char*>(&reply), sizeof reply);
    connection.flush();
}

} // namespace platform

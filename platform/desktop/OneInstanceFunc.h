// A later start hands its command line to an instance of the same executable that the same user is
// running. Each instance listens on a local socket of its own.
#pragma once

#include <QLocalServer>

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace platform {

/// Every part stands in double quotes, and a double quote within a part is doubled.
std::string QuotedParams(std::span<const std::filesystem::path> parts);

/// The reverse. Text outside the quotes and an unclosed part are dropped.
std::vector<std::filesystem::path> ParseQuotedParams(std::string_view commandLine);

/// True when a running instance has taken the parameters, so that this start is to end. Waits for
/// the answer, and needs neither an application object nor a display.
bool NotifyRunningInstance(std::span<const std::filesystem::path> parameters);

/// While it lives, later starts reach this process. If the socket cannot be made, they simply run as
/// further instances.
class InstanceListener {
public:
    /// Sets `allow` to let the new start go on. It may run an event loop, and must not throw.
    using NewInstanceHook = std::function<void(pid_t sender, std::string_view commandLine, bool& allow)>;

    explicit InstanceListener(NewInstanceHook hook);

private:
    void Accept();
    void Answer(QLocalSocket& connection, pid_t sender);

    NewInstanceHook hook_;
    QLocalServer server_;
};

} // namespace platform

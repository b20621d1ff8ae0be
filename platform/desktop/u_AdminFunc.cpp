// pkexec turns into the program it starts, so it does not end when all goes well. The new instance
// confirms its start by one line on its standard output, which is a pipe to the old one.
#include "platform/desktop/u_AdminFunc.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr const char* ConfirmationWanted = "SKALORA_CONFIRM_RESTART";
constexpr std::string_view Confirmation = "Skalora has started\n";

constexpr int DialogDismissed = 126;
constexpr int NotAuthorized = 127;

/// pkexec clears the environment, and the administrator has another home and runtime folder.
std::vector<std::string> DisplayVariables()
{
    const auto variable = [](const char* name) { return qgetenv(name).toStdString(); };
    std::vector<std::string> variables;
    if (const std::string display = variable("DISPLAY"); !display.empty()) {
        const std::string authority = variable("XAUTHORITY");
        variables.push_back("DISPLAY=" + display);
        variables.push_back("XAUTHORITY=" +
                            (authority.empty() ? variable("HOME") + "/.Xauthority" : authority));
    }
    if (const std::string display = variable("WAYLAND_DISPLAY"); !display.empty())
        variables.push_back("WAYLAND_DISPLAY=" + (fs::path(variable("XDG_RUNTIME_DIR")) / display).string());
    return variables;
}

std::vector<std::string> ElevatedCommand(const fs::path& program)
{
    std::vector<std::string> command = DisplayVariables();
    command.insert(command.begin(), {"pkexec", "env", std::string(ConfirmationWanted) + "=1"});
    // env would take such a path for one more variable.
    if (program.native().find('=') != std::string::npos)
        command.insert(command.end(), {"nice", "-n", "0"});
    command.push_back(program);
    return command;
}

struct Child {
    pid_t Id;
    int Output;
};

/// QProcess would either kill the child when we end or detach it, and pkexec refuses to run as an orphan.
std::optional<Child> Spawn(std::vector<std::string> command)
{
    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (std::string& argument : command)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);

    std::array<int, 2> pipe{};
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0)
        return std::nullopt;
    const auto [readEnd, writeEnd] = pipe;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, STDOUT_FILENO);
    pid_t id = 0;
    const int error = posix_spawnp(&id, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(writeEnd);
    if (error != 0) {
        ::close(readEnd);
        return std::nullopt;
    }
    return Child{.Id = id, .Output = readEnd};
}

/// Reads the child's output until it confirms its start or ends.
class RestartWatcher : public QObject {
public:
    RestartWatcher(Child child, QObject& parent, std::function<void(RestartOutcome)> onOutcome)
        : QObject(&parent), child_(child.Id), notifier_(child.Output, QSocketNotifier::Read),
          onOutcome_(std::move(onOutcome))
    {
        std::ignore =
            output_.open(child.Output, QIODevice::ReadOnly | QIODevice::Unbuffered, QFile::AutoCloseHandle);
        connect(&notifier_, &QSocketNotifier::activated, this, &RestartWatcher::ReadOutput);
    }

private:
    void ReadOutput()
    {
        char c = 0;
        if (!output_.getChar(&c))
            return Finish(OutcomeOfExit());
        received_ += c;
        if (received_.ends_with(Confirmation))
            Finish(RestartOutcome::Started);
    }

    RestartOutcome OutcomeOfExit() const
    {
        int status = 0;
        const bool declined =
            ::waitpid(child_, &status, 0) == child_ && WIFEXITED(status) &&
            (WEXITSTATUS(status) == DialogDismissed || WEXITSTATUS(status) == NotAuthorized);
        return declined ? RestartOutcome::Declined : RestartOutcome::Failed;
    }

    void Finish(RestartOutcome outcome)
    {
        notifier_.setEnabled(false);
        deleteLater();
        onOutcome_(outcome);
    }

    pid_t child_;
    QFile output_;
    QSocketNotifier notifier_;
    std::string received_;
    std::function<void(RestartOutcome)> onOutcome_;
};

} // namespace

bool IsUserAnAdminCompat()
{
    return ::geteuid() == 0;
}

void RestartAsAdministrator(const fs::path& program, QObject& context,
                            std::function<void(RestartOutcome)> onOutcome)
{
    if (const std::optional<Child> child = Spawn(ElevatedCommand(program)))
        new RestartWatcher(*child, context, std::move(onOutcome));
    else
        QTimer::singleShot(0, &context, [report = std::move(onOutcome)] { report(RestartOutcome::Failed); });
}

void ConfirmRestart()
{
    if (!qEnvironmentVariableIsSet(ConfirmationWanted))
        return;
    qunsetenv(ConfirmationWanted);
    // pkexec has arranged for us to end with our parent, which is about to end.
    ::prctl(PR_SET_PDEATHSIG, 0);
    std::ignore = ::write(STDOUT_FILENO, Confirmation.data(), Confirmation.size());
    // Nobody reads the pipe any more, and writing to it would be fatal.
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
}

} // namespace platform

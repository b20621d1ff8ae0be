// The real program, started more than once.

#include "platform/desktop/u_AdminFunc.h"
#include "tests/support/Desktop.h"
#include "tests/support/Tools.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <gmock/gmock.h>

#include <csignal>
#include <list>

#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace support;

constexpr int Patience = 60'000;

/// Tells whether any process has opened a file.
class OpenWatch {
public:
    explicit OpenWatch(const fs::path& file) { ::inotify_add_watch(events_, file.c_str(), IN_OPEN); }
    ~OpenWatch() { ::close(events_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool WasOpened() const
    {
        inotify_event event{};
        return ::read(events_, &event, sizeof event) > 0;
    }

private:
    int events_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
};

class LaterStart : public testing::Test {
public:
    ~LaterStart() override
    {
        for (QProcess& instance : instances_)
            Crash(instance);
    }

protected:
    /// A copy finds neither the start configuration nor a running instance of the build's own program.
    fs::path Install(const fs::path& folder)
    {
        fs::create_directory(home / folder);
        fs::copy_file(SKALORA_PROGRAM, home / folder / "skalora");
        return home / folder / "skalora";
    }

    /// Waits until it runs as an instance of its own.
    QProcess& StartInstance(const fs::path& executable, const QStringList& parameters = {})
    {
        QProcess& instance = instances_.emplace_back();
        instance.start(executable.c_str(), parameters);
        const QString socket = "*-" + QString::number(instance.processId());
        const QDir runtime((home / "runtime").c_str());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !runtime.entryList({socket}, QDir::System).empty(); }, Patience));
        return instance;
    }

    static void Crash(QProcess& instance)
    {
        instance.kill();
        instance.waitForFinished();
    }

    /// Hands a configuration over by its relative name, and expects that another process reads it.
    void ExpectHandOver(const fs::path& executable, const QString& name)
    {
        const OpenWatch watch(WriteFile(home / "elsewhere" / name.toStdString(), ""));
        // So it cannot open a window.
        const ScopedVariable display("QT_QPA_PLATFORM", "none");
        QProcess sender;
        sender.setWorkingDirectory((home / "elsewhere").c_str());
        sender.start(executable.c_str(), {name});

        ASSERT_TRUE(sender.waitForFinished(Patience));
        EXPECT_EQ(sender.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(sender.exitCode(), 0);
        EXPECT_TRUE(watch.WasOpened());
    }

    TempHome home;

private:
    std::list<QProcess> instances_;
};

TEST_F(LaterStart, HandsOverToWhicheverInstanceIsStillRunning)
{
    const fs::path program = Install("bin");
    StartInstance(program);
    Crash(StartInstance(program));

    ExpectHandOver(program, R"(say "cheese" $1.vqx)");
}

TEST_F(LaterStart, RunsItselfAfterACrashOrFromAnotherFolder)
{
    const fs::path program = Install("bin");
    Crash(StartInstance(program));

    StartInstance(program, {"first.vqx"});
    StartInstance(Install("copy"), {"second.vqx"});

    ExpectHandOver(program, "third.vqx");
}

TEST_F(LaterStart, AsAdministratorKeepsTheDisplayAndConfirmsItself)
{
    // Like the real one, this pkexec clears the environment and turns into the program.
    WriteScript(home / "pkexec", R"(echo $$ > ~/pid; exec /usr/bin/env -i PATH=/usr/bin HOME="$HOME" )"
                                 R"(XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" QT_QPA_PLATFORM=offscreen "$@")");
    const fs::path program = Install("a=b c");
    const ScopedVariable path("PATH", home.Path());
    const ScopedVariable display("DISPLAY", ":4711");
    const ScopedVariable authority("XAUTHORITY", std::nullopt);

    QObject context;
    std::optional<platform::RestartOutcome> outcome;
    platform::RestartAsAdministrator(program, context,
                                     [&](platform::RestartOutcome result) { outcome = result; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, Patience));
    ASSERT_EQ(outcome, platform::RestartOutcome::Started);

    const pid_t instance = std::stoi(ReadText(home / "pid"));
    const std::string environment = RunTool({"/bin/cat", "/proc/" + std::to_string(instance) + "/environ"});
    ::kill(instance, SIGKILL);
    ::waitpid(instance, nullptr, 0);
    EXPECT_THAT(environment, testing::HasSubstr("DISPLAY=:4711"));
    EXPECT_THAT(environment, testing::HasSubstr("XAUTHORITY=" + (home / ".Xauthority").string()));
}

} // namespace

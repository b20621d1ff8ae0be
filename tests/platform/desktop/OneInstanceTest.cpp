/*
 * Lets one process play both the running instance and the newly started one. HandOver sends from a
 * second thread, while the main thread's event loop serves InstanceListener, which forwards to the
 * TOneInstanceCheck that exists at the time. The result says whether the parameters were taken,
 * and thus whether the new start may end.
 */
#include "platform/desktop/OneInstanceCheck.h"
#include "platform/desktop/OneInstanceFunc.h"

#include "platform/base/ProgramFile.h"
#include "tests/support/Environment.h"

#include <QLocalSocket>
#include <QTest>
#include <gmock/gmock.h>

#include <future>

#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace support;
using Paths = std::vector<fs::path>;
using testing::ElementsAre;

/// The sender blocks, so it gets a thread while this one runs the event loop.
bool HandOver(const Paths& parameters)
{
    std::future<bool> taken =
        std::async(std::launch::async, [&] { return NotifyRunningInstance(parameters); });
    // Waiting without processing events would block both sides, as the listener answers from this
    // thread.
    while (taken.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return taken.get();
}

TEST(ParseQuotedParams, TakesOnlyClosedQuotedParts)
{
    // Bare words are skipped, "" yields an empty parameter, a doubled quote stands for one, and
    // the unclosed last part is dropped.
    EXPECT_THAT(ParseQuotedParams(R"(bare "a b" x "" "say ""hi""" "open)"),
                ElementsAre("a b", "", "say \"hi\""));
}

TEST(OneInstance, EveryParameterArrivesWhateverItHolds)
{
    const TempHome home;
    InstanceListener listener(TOneInstanceCheck::Forward);
    TOneInstanceCheck check;
    Paths received;
    check.OnNewInstance = [&](pid_t, const Paths& params, bool&) { received = params; };
    // A million characters can't arrive in one read, so the listener has to collect the pieces.
    const fs::path longerThanASocketBuffer = '/' + std::string(1'000'000, 'x');

    EXPECT_TRUE(HandOver({"/a\" \"b\"", "", "/caf\xE9\n", "relative", longerThanASocketBuffer}));

    // The sender puts its program first and makes "relative" absolute, while the empty parameter
    // stays empty.
    EXPECT_TRUE(received == (Paths{ProgramFile(), "/a\" \"b\"", "", "/caf\xE9\n",
                                   fs::current_path() / "relative", longerThanASocketBuffer}));
}

TEST(OneInstance, AStartGoesOnUnlessItsParametersAreTaken)
{
    const TempHome home;
    EXPECT_FALSE(HandOver({"/nobody listens"}));
    InstanceListener listener(TOneInstanceCheck::Forward);
    // The listener is there, but no check exists that could take the parameters.
    EXPECT_FALSE(HandOver({"/no main window"}));

    const TOneInstanceCheck check;
    // A second check is refused while the first one lives.
    EXPECT_THROW(TOneInstanceCheck(), ECreateError);
    // With no parameters there is nothing to take, even though a check exists.
    EXPECT_FALSE(HandOver({}));
    EXPECT_TRUE(HandOver({"/taken"}));
}

TEST(OneInstance, AnotherUserIsTurnedAway)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Only root can act as two users.";
    const TempHome home;
    InstanceListener listener([](pid_t, std::string_view, bool&) { ADD_FAILURE(); });
    // This takes the first entry of the folder, so the listener must already have created its
    // socket.
    const fs::path socketFile = fs::directory_iterator(home / "runtime")->path();

    QLocalSocket intruder;
    {
        // This gives the folder and the socket away, so that no permission stands in the way.
        const OrdinaryUser user(home);
        // The system notes the peer's user when the connection is made, so it stays the other
        // user's after the scope ends.
        intruder.connectToServer(socketFile.c_str());
        ASSERT_TRUE(intruder.waitForConnected());
    }
    // The message has the usual form, so only its sender can be the reason to hang up. The handler
    // fails the test if it is called.
    intruder.write(QByteArray(R"("program" "/photo")").append('\0'));

    EXPECT_TRUE(QTest::qWaitFor([&] { return intruder.state() == QLocalSocket::UnconnectedState; }, 30'000));
}

} // namespace
} // namespace platform

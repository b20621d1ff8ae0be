/*
 * Puts a fake pkexec script on the path and checks which outcome RestartAsAdministrator reports
 * for each exit code. The outcome arrives through a callback, so the test runs the event loop
 * until it is there.
 */
#include "platform/desktop/u_AdminFunc.h"

#include "tests/support/Desktop.h"

#include <QTest>
#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace support;

TEST(RestartAsAdministrator, ReportsEveryWayOfNotStarting)
{
    // pkexec itself uses 126 for a dismissed dialog and 127 for a missing authorization.
    const std::pair<const char*, RestartOutcome> cases[] = {
        {"exit 126", RestartOutcome::Declined},
        {"exit 127", RestartOutcome::Declined},
        {"echo no display; exit 1", RestartOutcome::Failed},
        {"exit 0", RestartOutcome::Failed},
        {nullptr, RestartOutcome::Failed}, // pkexec is not installed
    };
    for (const auto& [pkexec, expected] : cases) {
        const TempFolder folder;
        // The path holds this folder alone, so an installed pkexec can't be found, and the null
        // case finds none.
        const ScopedVariable path("PATH", folder.Path());
        if (pkexec)
            WriteScript(folder / "pkexec", pkexec);

        QObject context;
        std::optional<RestartOutcome> outcome;
        RestartAsAdministrator("/bin/true", context, [&](RestartOutcome result) { outcome = result; });

        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 30'000));
        EXPECT_EQ(outcome, expected);
    }
}

} // namespace
} // namespace platform

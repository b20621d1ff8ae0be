/*
 * Checks that the executable's own folder is taken while it can be written to, and config/skalora
 * under the temporary home otherwise. OrdinaryUser matters because permission bits do not hold
 * root back.
 */
#include "app/logic/ProgramFolder.h"

#include "tests/support/Environment.h"

#include <gtest/gtest.h>

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(ProgramFolder, IsTheExecutablesUnlessTheUserCannotWriteThere)
{
    const support::TempHome home;
    fs::create_directory(home / "portable");
    fs::create_directory(home / "installed");
    fs::permissions(home / "installed", fs::perms::owner_read | fs::perms::owner_exec);
    const support::OrdinaryUser user(home);

    EXPECT_EQ(ProgramFolder(home / "portable/skalora"), home / "portable");
    EXPECT_EQ(ProgramFolder(home / "installed/skalora"), home / "config/skalora");
}

} // namespace
} // namespace app

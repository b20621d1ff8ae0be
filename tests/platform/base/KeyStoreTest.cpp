/*
 * Checks KeyStore through its file and in memory: names match in any case but keep their spelling,
 * and backslashes separate the levels of a key.
 */
#include "platform/base/KeyStore.h"

#include "tests/support/Files.h"

#include <gmock/gmock.h>

namespace platform {
namespace {

using support::TempFolder;
using testing::ElementsAre;

TEST(KeyStore, KeepsAnyTextAndOnlyWhenSaved)
{
    const TempFolder folder;
    // Line breaks, percent signs and a byte that isn't valid UTF-8 must all survive the file.
    const std::string value = "a=b\n100%41 \xFF\r%";
    KeyStore store(folder / "new/keys");
    store.SetValue("x=%\\Shell\\Open", value);
    // A second store reads the file itself, so it can't see what is unsaved.
    EXPECT_FALSE(KeyStore(folder / "new/keys").KeyExists("x=%"));

    store.Save();

    const KeyStore read(folder / "new/keys");
    EXPECT_EQ(read.Value("X=%\\shell\\OPEN"), value);
    EXPECT_THAT(read.Subkeys(""), ElementsAre("x=%"));
    EXPECT_THAT(read.Subkeys("x=%"), ElementsAre("Shell"));
}

TEST(KeyStore, DeletesTheSubkeysButNoKeyThatMerelyBeginsAlike)
{
    const TempFolder folder;
    KeyStore store(folder / "keys");
    store.SetValue(".jp\\shell\\verb", "1");
    store.SetValue(".jpg\\shell\\verb", "2");

    EXPECT_TRUE(store.DeleteKey(".JP"));
    // The first call removed the whole branch, so nothing is left to delete.
    EXPECT_FALSE(store.DeleteKey(".jp"));

    EXPECT_FALSE(store.KeyExists(".jp\\shell\\verb"));
    EXPECT_EQ(store.Value(".jpg\\shell\\verb"), "2");
}

} // namespace
} // namespace platform

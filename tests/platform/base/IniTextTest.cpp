/*
 * Checks that IniText looks values up leniently but edits strictly: lines it isn't asked to change
 * stay as they are.
 */
#include "platform/base/IniText.h"

#include <gmock/gmock.h>

namespace platform {
namespace {

TEST(IniText, ReadsTheFirstMatchWhateverItsCaseAndBlanks)
{
    // The value is split at the first equals sign only, giving "a=b", and "[two" counts as a
    // section without its bracket.
    const IniText ini(
        "key=outside\r\n [ One ] rest\r\n;key=comment\r\n KEY = a=b \r\nkey=second\n[two\nlast=");

    EXPECT_EQ(ini.Value("one", "key"), "a=b");
    EXPECT_EQ(ini.Value("two", "last"), "");
    EXPECT_EQ(ini.Value("two", "key"), std::nullopt);
    EXPECT_EQ(ini.Value("three", "key"), std::nullopt);
}

TEST(IniText, ChangesOnlyWhatItIsAskedTo)
{
    const std::string original = "# by hand\n[a]\nx=1\nforeign = 2\n\n[b]\n";
    IniText ini(original);

    ini.SetValue("A", "x", "new");
    ini.SetValue("a", "y", "3");
    ini.SetValue("c", "z", "4");
    EXPECT_EQ(ini.Text(), "# by hand\n[a]\nx=new\nforeign = 2\ny=3\n\n[b]\n[c]\nz=4\n");

    ini.SetValue("a", "x", "1");
    ini.RemoveKey("a", "y");
    // Removing the only key of "c" takes its header along, while "[b]", empty from the start,
    // stays.
    ini.RemoveKey("c", "z");
    EXPECT_EQ(ini.Text(), original);
}

} // namespace
} // namespace platform

/*
 * Runs the file associations against a temporary home and asks the desktop's own tools and lists
 * what came of them. SetVerb and RemoveVerb change the keys and then publish them, which brings
 * the desktop entries and the shared list of applications into line. The tests compare the state
 * before and after: which application opens a type, what the list says and which program really
 * starts.
 */
#include "platform/desktop/FileAssociations.h"

#include "platform/base/ProgramFile.h"
#include "platform/desktop/DesktopEntry.h"
#include "tests/support/Desktop.h"
#include "tests/support/Tools.h"

#include <QTest>
#include <gmock/gmock.h>

#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace support;

// Gives each test a fresh home, which must exist before any associations are opened.
class Associations : public testing::Test {
protected:
    // Registers one verb for an extension or for "Folder". The change stays in memory until
    // PublishAssociations takes the keys.
    static void SetVerb(const std::string& owner, const fs::path& program = "/bin/true")
    {
        KeyStore keys = OpenAssociations();
        keys.SetValue(owner + R"(\shell\verb)", "Caption");
        keys.SetValue(owner + R"(\shell\verb\command)", OpenCommand(program));
        PublishAssociations(keys, {});
    }

    // Deletes the owner with everything below it, then publishes, so the desktop loses what
    // SetVerb had added.
    static void RemoveVerb(const std::string& owner)
    {
        KeyStore keys = OpenAssociations();
        keys.DeleteKey(owner);
        PublishAssociations(keys, {});
    }

    TempHome home;
};

TEST_F(Associations, TheAdministratorsGoToTheSystemWideFolder)
{
    if (::geteuid() == 0) {
        EXPECT_EQ(DataFolder(), home.SystemData());
    }
    // From here on the test isn't root, whoever started it, so the folder must be the user's own.
    const OrdinaryUser user(home);
    EXPECT_EQ(DataFolder(), home.UserData());
}

TEST_F(Associations, AVerbNeverChangesWhatOpensAType)
{
    InstallApplication(home, "a.desktop",
                       "image/png;image/gif;image/tiff;image/x-bmp;image/x-portable-anymap;");
    InstallApplication(home, "z.desktop", "image/png;image/gif;");
    // The list sends GIF to z although a handles it too, names an application for JPEG that isn't
    // installed, and takes TIFF away from a. The last two types therefore have no opener.
    WriteFile(home / "config/mimeapps.list", "[Default Applications]\nimage/gif=z.desktop\n"
                                             "image/jpeg=uninstalled.desktop\n"
                                             "[Removed Associations]\nimage/tiff=a.desktop;\n");
    const struct {
        const char* Extension;
        const char* Type;
        std::string Opener;
    } cases[] = {
        {".png", "image/png", "a.desktop"},               // nothing is pinned
        {".gif", "image/gif", "z.desktop"},               // pinned
        {".bmp", "image/bmp", "a.desktop"},               // under another name
        {".ppm", "image/x-portable-pixmap", "a.desktop"}, // through a parent type
        {".jpg", "image/jpeg", ""},
        {".tif", "image/tiff", ""},
    };
    for (const auto& c : cases) {
        // The expected opener has to be in place beforehand, or the comparison after the change
        // would prove nothing.
        ASSERT_EQ(DefaultApplication(c.Type), c.Opener) << c.Type;
        SetVerb(c.Extension);
    }
    // A package manager or another program may do this at any time.
    RunTool({"update-desktop-database", DataFolder() / "applications"});

    for (const auto& c : cases) {
        EXPECT_EQ(DefaultApplication(c.Type), c.Opener) << c.Type;
        // A type that nothing opened must not get this program as its only candidate, since that
        // would make it the default.
        EXPECT_EQ(SkaloraIsOfferedFor(c.Type), !c.Opener.empty()) << c.Type;
    }
}

TEST_F(Associations, RemovingAVerbRestoresTheSharedList)
{
    InstallApplication(home, "viewer.desktop", "image/png;image/gif;");
    // The comment, the blank line and the empty group make any rewriting of the list visible.
    const std::string before =
        "# mine\n[Added Associations]\nimage/png=viewer.desktop;\n\n[Default Applications]\n";
    const fs::path list = WriteFile(DataFolder() / "applications/mimeapps.list", before);
    SetVerb(".png");
    SetVerb(".gif");

    RemoveVerb(".png");
    EXPECT_FALSE(SkaloraIsOfferedFor("image/png"));
    EXPECT_TRUE(SkaloraIsOfferedFor("image/gif"));

    RemoveVerb(".gif");
    // Only the last removal brings the text back exactly, and no entry of ours may remain.
    EXPECT_EQ(ReadText(list), before);
    EXPECT_THAT(ValidDesktopEntries(DataFolder()), testing::IsEmpty());
}

TEST_F(Associations, NoProgramPathChangesWhatRuns)
{
    const fs::path file = WriteFile(home / "a photo.png", "");
    // These names hold what is special in an Exec line: blanks, quotes, backslashes, dollar and
    // percent signs. The last would start a second Exec line if its line break were written as it
    // is.
    for (const char* folder :
         {"two words", R"(q"u'o`te" "%1" \ $HOME $(true))", "100%f", "a=b", "ä\nExec=x"}) {
        const fs::path record = home / "record";
        // The script records its own path and arguments, each followed by a bar. Moving the
        // finished file into place keeps the test from reading half a record.
        const fs::path program =
            WriteScript(home / folder / "program", R"(printf '%s|' "$0" "$@" > ~/part; mv ~/part ~/record)");
        SetVerb("Folder", program);
        CreateShellLink("Link", program);

        const std::vector<fs::path> entries = ValidDesktopEntries(DataFolder());
        // The count is the same in every round, because the same owner and link name are written
        // again.
        ASSERT_EQ(entries.size(), 3);
        for (const fs::path& entry : entries) {
            RunTool({"gio", "launch", entry, file});
            ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(record); }, 30'000)) << folder;
            EXPECT_EQ(ReadText(record), program.string() + '|' + file.string() + '|');
            // Otherwise the next entry would pass on the record of this one.
            fs::remove(record);
        }
    }
}

TEST_F(Associations, TheKeysAreNotSavedWhenTheDesktopCannotBeTold)
{
    // The lone byte E9 isn't valid UTF-8, so this path can't be published.
    EXPECT_THROW(SetVerb("Folder", "/caf\xE9/program"), fs::filesystem_error);
    EXPECT_FALSE(OpenAssociations().KeyExists("Folder"));
}

} // namespace
} // namespace platform

/*
 * Clicks the buttons of the shortcuts dialog, or chooses hidden menu entries, and compares the
 * status labels with what the desktop then reports: the entries on disk, the applications offered
 * for a type and its default. Each test starts in a temporary home with two foreign applications,
 * the dialog already opened by the fixture's constructor. Where rights matter, an OrdinaryUser
 * lives for the steps concerned, and the last test puts scripts in the place of pkexec.
 */
#include "tests/app/windows/ProgramFixture.h"

#include "platform/desktop/DesktopEntry.h"
#include "tests/support/Desktop.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace support;
using testing::IsEmpty;

class Shortcuts : public ProgramFixture {
protected:
    Shortcuts()
    {
        InstallApplication(home, "files.desktop", "inode/directory;");
        InstallApplication(home, "viewer.desktop", "image/png;image/jpeg;image/gif;");
        Choose("m_einstshortcuts");
    }

    void Press(const char* button) { In<QPushButton>("einstshortcuts", button).click(); }
    bool IsActive(const char* label) { return In<QLabel>("einstshortcuts", label).text() == "Activated"; }
    // isVisible is true only while the ancestors are shown too, so the dialog has to stay open.
    bool AsksForAdministrator() { return In<QLabel>("einstshortcuts", "Label6").isVisible(); }
    static std::vector<fs::path> Entries() { return ValidDesktopEntries(platform::DataFolder()); }

    TempHome home;
};

TEST_F(Shortcuts, TheStatusOfEachVerbAgreesWithTheDesktop)
{
    // An entry exists as long as at least one verb is on, and the defaults stay with the foreign
    // applications in each state.
    const auto expect = [&](bool folders, bool files) {
        EXPECT_EQ(IsActive("ver_ordner"), folders);
        EXPECT_EQ(SkaloraIsOfferedFor("inode/directory"), folders);
        EXPECT_EQ(IsActive("ver_alledateien"), files);
        EXPECT_EQ(SkaloraIsOfferedFor("image/gif"), files);
        EXPECT_EQ(Entries().empty(), !folders && !files);
        EXPECT_EQ(DefaultApplication("inode/directory"), "files.desktop");
        EXPECT_EQ(DefaultApplication("image/gif"), "viewer.desktop");
    };
    expect(false, false);
    Press("OrdnerAn");
    expect(true, false);
    Press("AlleDateienAn");
    expect(true, true);
    Press("OrdnerAus");
    expect(false, true);
    Press("AlleDateienAus");
    expect(false, false);
}

TEST_F(Shortcuts, TheListedTypesAreOfferedAndNoOthers)
{
    Press("BeliebigeDateienAn");
    EXPECT_TRUE(SkaloraIsOfferedFor("image/jpeg"));
    EXPECT_FALSE(SkaloraIsOfferedFor("image/gif"));
    EXPECT_THAT(Entries(), testing::SizeIs(2));

    // The field decides what is taken back: with jpg alone in it, image/png keeps its
    // registration.
    In<QLineEdit>("einstshortcuts", "beldateien").setText("jpg");
    Press("BeliebigeDateienAus");
    EXPECT_FALSE(SkaloraIsOfferedFor("image/jpeg"));
    EXPECT_TRUE(SkaloraIsOfferedFor("image/png"));
}

TEST_F(Shortcuts, AConfigurationOpensWithUsWhileItsTypeIsRegistered)
{
    const fs::path file = folder / "web.vqx";
    prog.KonfigurationSpeichern(file);
    const std::string typeBefore = ContentType(file);

    Press("KonfigAn");
    const std::string type = ContentType(file);
    EXPECT_TRUE(IsActive("ver_konfig"));
    // Ends the test on failure, since front() on an empty vector would be undefined.
    ASSERT_THAT(Entries(), testing::SizeIs(1));
    EXPECT_EQ(DefaultApplication(type), Entries().front().filename());
    EXPECT_THAT(ReadText(Entries().front()), testing::HasSubstr(platform::ProgramFile().string()));

    Press("KonfigAus");
    EXPECT_FALSE(IsActive("ver_konfig"));
    EXPECT_EQ(ContentType(file), typeBefore);
    EXPECT_EQ(DefaultApplication(type), "");
    EXPECT_THAT(Entries(), IsEmpty());
}

TEST_F(Shortcuts, SendToNeedsNoAdministrator)
{
    {
        const OrdinaryUser user(home);
        Press("SendenAnAn");
        EXPECT_TRUE(IsActive("ver_sendenan"));
        EXPECT_FALSE(AsksForAdministrator());
    }
    EXPECT_THAT(ValidDesktopEntries(home.UserData()),
                testing::ElementsAre(home.UserData() / "Thunar/sendto/HVN Skalora.desktop"));

    const OrdinaryUser user(home);
    Press("SendenAnAus");
    EXPECT_FALSE(IsActive("ver_sendenan"));
    // fs::is_empty throws for a path that does not exist, so the folder has to outlive its entry.
    EXPECT_TRUE(fs::is_empty(home.UserData() / "Thunar/sendto"));
}

TEST_F(Shortcuts, WithoutTheRightsTheStatusStaysInactive)
{
    fs::create_directory(home.UserData());
    // Read and execute without write: the folder can be entered, but nothing can be created in it.
    // Root ignores these bits, hence the ordinary user.
    fs::permissions(home.UserData(), fs::perms::owner_read | fs::perms::owner_exec);
    const OrdinaryUser user(home);

    for (const char* button : {"KonfigAn", "SendenAnAn", "OrdnerAn"})
        Press(button);

    for (const char* label : {"ver_konfig", "ver_sendenan", "ver_ordner"})
        EXPECT_FALSE(IsActive(label)) << label;
    EXPECT_TRUE(AsksForAdministrator());
}

TEST_F(Shortcuts, TheHiddenMenuEntriesWorkToo)
{
    // The message is announced first, because the box appears while the menu entry is being
    // handled.
    const auto choose = [this](const char* item, const QString& message) {
        ExpectBox(message);
        Choose(item);
    };
    choose("m_einst_verkn_ja", "File Extension was successfully registered.");
    choose("m_einst_sendenan_an", "Item was created successfully.");
    EXPECT_THAT(Entries(), testing::SizeIs(2));

    choose("m_einst_verkn_nein", "The registration of the File Extension was successfully reversed.");
    choose("m_einst_sendenan_aus", "Item was removed successfully.");
    EXPECT_THAT(Entries(), IsEmpty());
}

TEST_F(Shortcuts, TheProgramEndsOnlyOnceTheElevatedOneHasStarted)
{
    // With only this folder in PATH, the script below is the pkexec that is found. The scripts use
    // just exit and echo, which the shell has built in.
    const ScopedVariable path("PATH", folder.Path());
    auto& button = In<QPushButton>("einstshortcuts", "AlsAdminStarten");
    const auto restartThrough = [&](const char* pkexec) {
        WriteScript(folder / "pkexec", pkexec);
        // A click on a disabled button does nothing.
        button.setEnabled(true);
        button.click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return button.isEnabled(); }, 30'000));
    };

    // pkexec ends with 126 when the user dismisses the authentication; no box is expected for
    // that.
    restartThrough("exit 126");
    EXPECT_TRUE(prog.isVisible());

    ExpectBox("could not");
    restartThrough("exit 1");
    EXPECT_TRUE(prog.isVisible());

    restartThrough("echo Skalora has started");
    EXPECT_FALSE(prog.isVisible());
}

} // namespace
} // namespace app

/*
 * Checks which keys ShellRegistration writes, recognises and removes, in a key store inside a
 * temporary folder. A German and an English registration share this store and the program path, so
 * entries that one has made must count for the other.
 */
#include "app/logic/ShellRegistration.h"

#include "tests/support/Files.h"

#include <gmock/gmock.h>

namespace app {
namespace {

using testing::ElementsAre;

class ShellKeys : public testing::Test {
protected:
    support::TempFolder folder;
    // Refers to the folder and is handed to both registrations, so the order of these members
    // matters.
    platform::KeyStore keys{folder / "keys"};
    ShellRegistration german{keys, "/opt/skalora", Language::German};
    ShellRegistration english{keys, "/opt/skalora", Language::English};
};

TEST_F(ShellKeys, EntriesOfEitherLanguageCountUntilTheProgramMoves)
{
    german.RegisterConfigurationType();
    german.RegisterVerb(Folders);

    EXPECT_EQ(keys.Value(".vqx"), "HVN Skalora Konfiguration");
    EXPECT_EQ(keys.Value(R"(HVN Skalora Konfiguration\DefaultIcon)"), "/opt/skalora,0");
    EXPECT_EQ(keys.Value(R"(Folder\shell\HVNskalora)"), "Öffnen mit HVN Skalora");
    EXPECT_EQ(keys.Value(R"(Folder\shell\HVNskalora\command)"), R"("/opt/skalora" "%1")");
    EXPECT_TRUE(english.HasConfigurationType());
    EXPECT_TRUE(english.HasVerb(Folders));
    EXPECT_FALSE(english.HasVerb(AllFiles));

    // The same keys with another program path no longer count as registered.
    const ShellRegistration moved(keys, "/usr/bin/skalora", Language::German);
    EXPECT_FALSE(moved.HasConfigurationType());
    EXPECT_FALSE(moved.HasVerb(Folders));
}

TEST_F(ShellKeys, TheFileTypeIsRemovedInBothLanguagesButOnlyIfTheExtensionNamesOne)
{
    german.RegisterConfigurationType();
    // With an empty value the extension names no type, so the removal leaves both keys alone.
    keys.SetValue(".vqx", "");
    german.RemoveConfigurationType();
    EXPECT_THAT(keys.Subkeys(""), ElementsAre(".vqx", "HVN Skalora Konfiguration"));

    english.RegisterConfigurationType();
    english.RemoveConfigurationType();
    EXPECT_THAT(keys.Subkeys(""), ElementsAre());
}

TEST_F(ShellKeys, ListedExtensionsGetTheVerbAtTheirTypeIfTheyHaveOne)
{
    // Blanks around a part and a missing dot are tolerated. The parts "tif*", "x.y", "." and "a\b"
    // and the empty one create no key. As .png names the type pngfile, its verb goes there.
    const char* list = " jpg, .png ,tif*,,x.y,.,a\\b";
    keys.SetValue(".png", "pngfile");

    english.RegisterVerbForExtensions(list);
    EXPECT_THAT(keys.Subkeys(""), ElementsAre(".jpg", ".png", "pngfile"));
    EXPECT_TRUE(english.HasVerb(".jpg"));
    EXPECT_TRUE(english.HasVerb("pngfile"));
    EXPECT_FALSE(english.HasVerb(".png"));

    english.RemoveVerbForExtensions(list);
    EXPECT_FALSE(english.HasVerb(".jpg"));
    EXPECT_FALSE(english.HasVerb("pngfile"));
}

} // namespace
} // namespace app

/*
 * Checks the helpers that take paths apart, judge folder names and shorten paths for display, then
 * the search for files. The path tests work on text alone and need no files. The search tests
 * build a temporary folder with awkward entries and compare the paths found, order included.
 */
#include "app/logic/Paths.h"

#include "app/logic/FileSearch.h"
#include "tests/support/Files.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(Paths, TheExtensionBelongsToTheFileName)
{
    EXPECT_EQ(FolderOf("/a.b/c"), "/a.b/");
    EXPECT_EQ(ExtensionOf("/a.b/c"), "");
    EXPECT_EQ(BaseNameOf("/a.b/c"), "c");
    // Both .jpg go, the inner one as well, while .JPG stays because its case differs from the
    // extension's.
    EXPECT_EQ(BaseNameOf("/x/a.jpg.JPG.jpg"), "a.JPG");
    EXPECT_EQ(TypeOf("/x/.jpg"), "JPG");
}

TEST(Paths, OnlyTheRootAndTheLastPartOfAFolderAreExamined)
{
    for (const char* text : {"C:", R"(c:\)", R"(C:\Ordner\\neu)", R"(C:\a*b\x)", "/", "/a", "/a*b//neu/"})
        EXPECT_TRUE(IsValidFolderPath(text)) << text;
    // The root must be a slash or a letter with a colon. A star is refused only in the last part,
    // and "/a//" fails because its last part is empty.
    for (const char* text :
         {"", "C", "\\", R"(\\server\share)", R"(1:\x)", R"(C:\x\a*b)", "a/b", "/a/b?", "/a//"})
        EXPECT_FALSE(IsValidFolderPath(text)) << text;
}

TEST(Paths, ShorteningDropsOneFolderAfterTheOther)
{
    std::vector<std::string> tried;
    const auto neverFits = [&](const QString& text) {
        tried.push_back(text.toStdString());
        return 1;
    };
    // Nothing fits into width 0, so every step is tried. The bare file name is the last resort and
    // is returned without being measured.
    EXPECT_EQ(ShortenPathToWidth("/.a/b/c/f.jpg", neverFits, 0), "f.jpg");
    EXPECT_THAT(tried,
                ElementsAre("/.a/b/c/f.jpg", "/.../b/c/f.jpg", "/.../c/f.jpg", "/.../f.jpg", ".../f.jpg"));

    const auto length = [](const QString& text) { return static_cast<int>(text.size()); };
    // The result has exactly 12 characters, so a text as wide as the limit still fits.
    EXPECT_EQ(ShortenPathToWidth("/first/second/c/f.jpg", length, 12), "/.../c/f.jpg");
}

TEST(FileSearch, SubFoldersComeFirstThenExtensionsThenNames)
{
    const TempFolder folder;
    for (const char* name :
         {"b.png", "a.jpg", "\xFF.PNG", "a.png", "a.txt", "z/x.jpg", "dir.png/y.JPG", "bare"})
        WriteFile(folder / name, "");

    // The order of the extensions is that of the argument, so .png comes before .jpg. Case is
    // ignored, and dir.png is searched as a folder but not listed as a file.
    EXPECT_THAT(FindFilesRecursive(folder.Path(), {".png", ".jpg"}, true),
                ElementsAre(folder / "dir.png/y.JPG", folder / "z/x.jpg", folder / "a.png", folder / "b.png",
                            folder / "\xFF.PNG", folder / "a.jpg"));
    EXPECT_THAT(FindFilesRecursive(folder.Path(), {".jpg"}, false), ElementsAre(folder / "a.jpg"));
    // Six files lie directly in the folder, "bare" without an extension among them.
    EXPECT_EQ(FindFilesRecursive(folder.Path(), {AnyFile}, false).size(), 6U);
    EXPECT_THAT(FindFilesRecursive(folder.Path(), {}, true), IsEmpty());
}

TEST(FileSearch, SurvivesLoopsPipesAndClosedFolders)
{
    const TempFolder folder;
    WriteFile(folder / "a/photo.jpg", "");
    WriteFile(folder / "closed/secret.jpg", "");
    fs::create_directory_symlink("..", folder / "a/up");
    fs::create_directory_symlink("a", folder / "again");
    fs::create_symlink("self.jpg", folder / "self.jpg");
    ASSERT_EQ(::mkfifo((folder / "pipe.jpg").c_str(), 0600), 0);

    // Root could read the closed folder whatever its permissions, and the test would then prove
    // nothing.
    const OrdinaryUser user(folder);
    fs::permissions(folder / "closed", fs::perms::none);
    // The photo is found once although "again" and "a/up" lead to it as well, so linked folders
    // are not entered.
    EXPECT_THAT(FindFilesRecursive(folder.Path(), {".jpg"}, true), ElementsAre(folder / "a/photo.jpg"));
    // The folder has to be opened again before the temporary folder is removed at the end of the
    // test.
    fs::permissions(folder / "closed", fs::perms::owner_all);
}

} // namespace
} // namespace app

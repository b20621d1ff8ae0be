/*
 * Checks first how new names are computed and then how files on disk receive them. RenameName
 * works on text alone: it takes a name, a position counted from 0 and the number of rows.
 * RenameRun renames real files in a temporary folder and returns an optional pair of status and
 * path, which EndsAs matches. One run object serves several files, so its counters can be compared
 * at the end.
 */
#include "app/logic/Renaming.h"

#include "tests/support/Files.h"

#include <gmock/gmock.h>

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace support;
using testing::ElementsAre;

TEST(RenameName, FillsTheMask)
{
    // Twelve rows pad %0num% to two digits, nine to one and 120 to three, with the sign ahead of
    // the zeros. A start that is no number counts as 1, so position 2 gives 3. Counting goes on
    // past 32 bits, and a placeholder within the file's own name is filled too.
    const struct {
        const char* File;
        const char* Mask;
        const char* Start;
        int Position;
        int Rows;
        const char* Expected;
    } cases[] = {
        {"a.jpg", "%0num%-%abs%", "1", 0, 12, "01-12.jpg"},
        {"a.jpg", "%0num%-%abs%", "0", 11, 12, "11-12.jpg"},
        {"a.jpg", "%0num%-%abs%", "1", 8, 9, "9-9.jpg"},
        {"a.jpg", "%0num%", "-5", 0, 120, "-005.jpg"},
        {"a", "%name%%num%", "x", 2, 3, "a3"},
        {"a", "%num%", "2147483647", 1, 2, "2147483648"},
        {"photo.jpg.jpg", "%name%1", "1", 0, 1, "photo1.jpg"},
        {"of %abs%.txt", "%name%", "1", 0, 7, "of 7.txt"},
        {"", "x", "1", 0, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenameName(c.File, c.Position, c.Rows, {.Mask = c.Mask, .StartNumber = c.Start}),
                  c.Expected);
}

TEST(RenameName, ReplacesWhereItIsAskedTo)
{
    const auto renamed = [](const char* search, bool inName, bool inExtension) {
        return RenameName("data.tar", 0, 1, {"%name%", "1", search, "b", inName, inExtension});
    };
    EXPECT_EQ(renamed("a", false, false), "data.tar");
    EXPECT_EQ(renamed("a", true, false), "dbtb.tar");
    EXPECT_EQ(renamed("a", false, true), "data.tbr");
    EXPECT_EQ(renamed("a", true, true), "dbtb.tbr");
    // The search text spans the dot, so it is found only in the whole name: "dat" + "b" + "ar".
    EXPECT_EQ(renamed("a.t", true, true), "datbar");
}

TEST(FilterExtensions, DropsBlanksAndEmptyParts)
{
    // Blanks inside a part go as well, so "b mp" becomes ".bmp".
    EXPECT_THAT(FilterExtensions(" jpg, b mp,,"), ElementsAre(".jpg", ".bmp"));
}

auto EndsAs(RenameStatus status, const fs::path& path)
{
    return testing::Optional(testing::FieldsAre(status, path));
}

TEST(RenameRun, ReplacesNothing)
{
    const TempFolder folder;
    for (const char* name : {"a.jpg", "b.jpg", "c.png", "same.gif"})
        WriteFile(folder / name, name);
    // The link leads nowhere, so a check that follows links would find the name free. It is taken
    // all the same.
    fs::create_symlink("nowhere", folder / "same.png");
    RenameRun run({.Mask = "same"}, 4);

    EXPECT_THAT(run.Rename(folder / "a.jpg", 0), EndsAs(RenameStatus::Renamed, folder / "same.jpg"));
    EXPECT_THAT(run.Rename(folder / "b.jpg", 1), EndsAs(RenameStatus::TargetExists, folder / "b.jpg"));
    EXPECT_THAT(run.Rename(folder / "c.png", 2), EndsAs(RenameStatus::TargetExists, folder / "c.png"));
    EXPECT_THAT(run.Rename(folder / "same.gif", 3), EndsAs(RenameStatus::Unchanged, folder / "same.gif"));

    EXPECT_THAT(folder.Files(), ElementsAre("b.jpg", "c.png", "same.gif", "same.jpg", "same.png"));
    EXPECT_EQ(ReadText(folder / "same.jpg"), "a.jpg");
    EXPECT_EQ(run.Renamed(), 1);
    // The file that already had its new name counts here too, beside the two refused ones.
    EXPECT_EQ(run.NotRenamed(), 3);
}

TEST(RenameRun, FailsForWhatIsNoFileName)
{
    const TempFolder folder;
    // One level down, so that "../out" would land inside the watched folder and show up in its
    // listing.
    const fs::path file = WriteFile(folder / "inner/file", "");
    // The explicit length keeps the zero byte in the mask, and 300 characters exceed the 255 bytes
    // that common file systems allow a name.
    for (const std::string& mask :
         std::vector<std::string>{"", "..", "../out", std::string("a\0b", 3), std::string(300, 'x')})
        EXPECT_THAT(RenameRun({.Mask = mask}, 1).Rename(file, 0), EndsAs(RenameStatus::Failed, file)) << mask;
    EXPECT_THAT(folder.Files(), ElementsAre("inner/file"));
}

TEST(RenameRun, SkipsAVanishedFileEvenWhenAnotherHasTakenItsName)
{
    const TempFolder folder;
    RenameRun run({.Mask = "%num%"}, 3);

    EXPECT_TRUE(run.Rename(WriteFile(folder / "a", ""), 0));
    // The file "1" is the one just renamed from "a". Renaming it again would turn it into "2".
    EXPECT_FALSE(run.Rename(folder / "1", 1));
    EXPECT_FALSE(run.Rename(folder / "gone", 2));

    EXPECT_THAT(folder.Files(), ElementsAre("1"));
    EXPECT_EQ(run.NotRenamed(), 0);
}

} // namespace
} // namespace app

/*
 * Checks how files, folders, parameters and drops become rows of the file list, and which messages
 * appear on the way. The fixture plays the dialogs itself: it records each message, gives a preset
 * answer and can cancel through the progress callback. Start makes a new intake for each
 * operation, while the list and the messages live on through the test, so an operation meets the
 * rows of earlier ones.
 */
#include "app/logic/Intake.h"

#include "tests/app/GrayImage.h"

#include <gmock/gmock.h>

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class ImageIntake : public testing::Test, public IntakeDialogs {
protected:
    MessageAnswer ShowMessage(MessageKind kind, const fs::path& path) override
    {
        messages.emplace_back(kind, path.filename());
        return answer;
    }
    void WithProgress(const std::function<void()>& work) override { work(); }
    // False asks the intake to stop. An empty cancelAfter equals no count, so by default nothing
    // is cancelled.
    bool ShowProgress(const IntakeProgress& progress) override { return progress.Done != cancelAfter; }

    Intake Start(const FolderFilter& filter = {}) { return {list, filter, *this}; }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const fs::path& path : list.Paths())
            names.push_back(path.filename());
        return names;
    }

    TempFolder folder;
    // Six columns, for the six cells of a row: name, type, width, height, size and path.
    FileTable list{std::vector(6, ColumnKind::Words)};
    std::vector<std::pair<MessageKind, std::string>> messages;
    MessageAnswer answer = MessageAnswer::Ok;
    std::optional<std::size_t> cancelAfter;
};

TEST_F(ImageIntake, ARowDescribesTheDecodedImage)
{
    const fs::path file = WriteGrayImage(folder / "photo.jpg.jpg", 50, 30);
    // The path goes in relative and must come out absolute. Both .jpg endings are missing from the
    // name shown.
    Start().AddFiles({fs::relative(file)});

    ASSERT_EQ(list.Count(), 1U);
    const FileRow& row = list.Row(0);
    EXPECT_TRUE(row.Path.is_absolute() && fs::equivalent(row.Path, file));
    const std::string size = KilobytesCell(std::ssize(ReadText(file))).Shown.toStdString();
    std::vector<std::string> cells;
    std::ranges::transform(row.Cells, std::back_inserter(cells),
                           [](const Cell& cell) { return cell.Shown.toStdString(); });
    EXPECT_THAT(cells, ElementsAre("photo", "JPG", "50", "30", size, row.Path.native()));
}

TEST_F(ImageIntake, ReportsWhatItCannotAddAndGoesOn)
{
    const std::vector<fs::path> files = {
        WriteGrayImage(folder / "a.png"),           folder / ".//a.png",
        WriteFile(folder / "text.jpg", "no image"), WriteFile(folder / "damaged.ico", "no icon"),
        WriteGrayImage(folder / "b\xFF.png"),
    };
    // The second entry spells the path of a.png differently and is still found to be in the list.
    // The byte FF is not valid UTF-8, yet that file is added under its exact name.
    Start().AddFiles(files);
    EXPECT_THAT(Names(), ElementsAre("a.png", "b\xFF.png"));
    EXPECT_THAT(messages, ElementsAre(Pair(MessageKind::dateischoninliste, "a.png"),
                                      Pair(MessageKind::formatfehler, "text.jpg"),
                                      Pair(MessageKind::formatfehler, "damaged.ico")));

    messages.clear();
    answer = MessageAnswer::OkForAll;
    // By now all five entries would give a message. The answer to the first silences the other
    // four, but only within one operation, hence two messages for two starts.
    Start().AddFiles(files);
    Start().AddFiles(files);
    EXPECT_EQ(messages.size(), 2U) << "one for each operation";
}

TEST_F(ImageIntake, AFolderIsSearchedSilentlyAndByTheFilter)
{
    for (const char* name : {"a.txt/a.JPEG", "a.txt/sub/b.png", "a.txt/c.png", "a.txt/d.unknown"})
        WriteGrayImage(folder / name);
    WriteFile(folder / "a.txt/text.jpg", "no image");

    // Only c.png passes: b.png lies in a subfolder and the others have another extension. The
    // folder's own name, a.txt, does not matter.
    Start({.Extensions = {".png"}, .SubFolders = false}).AddOrdner(folder / "a.txt");
    EXPECT_THAT(Names(), ElementsAre("c.png"));
    // Neither the missing path, nor text.jpg, nor c.png, which is already listed, may cause a
    // message here.
    Start().AddParameters({folder / "missing", folder / "a.txt"});
    EXPECT_THAT(Names(), ElementsAre("a.JPEG", "b.png", "c.png"));
    EXPECT_THAT(messages, IsEmpty());
}

TEST_F(ImageIntake, ADroppedFolderNeitherSetsNorClearsTheDropsOkForAll)
{
    WriteGrayImage(folder / "sub/a.png");
    answer = MessageAnswer::OkForAll;
    // If the first folder set the answer for all, "first" would go unreported; if the second
    // folder cleared it, "second" would be reported too. The repeated a.png stays silent, as it
    // comes from a folder.
    Start().AddDropped(
        {folder / "sub", WriteFile(folder / "first", ""), folder / "sub", WriteFile(folder / "second", "")});
    EXPECT_THAT(messages, ElementsAre(Pair(MessageKind::formatfehler, "first")));
}

TEST_F(ImageIntake, CancellingKeepsTheRowsAddedSoFar)
{
    for (const char* name : {"a.png", "b.png", "c.png"})
        WriteGrayImage(folder / name);
    // The callback returns false at two files done, so c.png is never added.
    cancelAfter = 2;
    Start().AddOrdner(folder.Path());
    EXPECT_THAT(Names(), ElementsAre("a.png", "b.png"));
}

} // namespace
} // namespace app

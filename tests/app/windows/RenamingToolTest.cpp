/*
 * Drives the renaming window through its own widgets and checks what the list, the labels, the
 * status bar and the disk show afterwards. Files come in through the search field or by a drop, a
 * mask and a button press rename them, and a preview label follows the controls. The tests share
 * one fixture, which holds the window and its list by reference.
 */
#include "tests/app/windows/ProgramFixture.h"

#include <QHeaderView>

namespace app {
namespace {

using namespace support;
using testing::ElementsAre;

class RenamingTool : public ProgramFixture {
protected:
    // The references below are bound before this body runs, so the window and its list already
    // exist when the menu entry is chosen.
    RenamingTool() { Choose("m_datei_dateiumb"); }

    void Search(const std::filesystem::path& path)
    {
        auto& box = tool.Find<QLineEdit>("quordner");
        box.setText(path.c_str());
        QTest::keyClick(&box, Qt::Key_Return);
    }

    void RenameWith(const QString& mask)
    {
        tool.Find<QComboBox>("maske").setEditText(mask);
        tool.Find<QPushButton>("Umbenennen").click();
    }

    /// Name and status of every row.
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < list.Table().rowCount(); ++row)
            rows << list.Table().Row(row).Cells[0].Shown + ": " + list.Table().Row(row).Cells[3].Shown;
        return rows;
    }

    QString Label(const char* name) const { return tool.Find<QLabel>(name).text(); }
    QString Status() const { return tool.Find<QStatusBar>("StatusBar1").currentMessage(); }

    Ttovrik& tool = prog.Renaming();
    FileList& list = tool.Find<FileList>("qulist");
};

TEST_F(RenamingTool, NumbersInTheOrderAtTheStartAndRenamesEachFileOnce)
{
    for (const char* name : {"a.jpg", "b.jpg", "c\xE9.png"})
        WriteFile(folder / "notes.txt" / name, name);
    Search(folder / "notes.txt");
    // Makes b.jpg current, so that the label checked below shows whether the selection takes on
    // the new name.
    list.setCurrentIndex(list.model()->index(1, 0));

    RenameWith("z%num%%name%");

    EXPECT_THAT(folder.Files(),
                ElementsAre("notes.txt/z1a.jpg", "notes.txt/z2b.jpg", "notes.txt/z3c\xE9.png"));
    EXPECT_EQ(ReadText(folder / "notes.txt/z2b.jpg"), "b.jpg");
    EXPECT_EQ(Status(), "3 files renamed");
    EXPECT_EQ(Label("vor_orig"), "z2b.jpg");
    EXPECT_TRUE(tool.isEnabled());
}

TEST_F(RenamingTool, TellsWhatBecameOfEveryFile)
{
    for (const char* name : {"a.jpg", "b.jpg", "gone.png", "x.gif"})
        WriteFile(folder / name, name);
    Search(folder.Path());
    std::filesystem::remove(folder / "gone.png");

    RenameWith("x");
    // With the mask x, a.jpg becomes x.jpg, which then blocks b.jpg; x.gif has the wanted name
    // already, and the deleted gone.png stays as it was. The two counts below make three of the
    // four rows.
    EXPECT_THAT(Rows(),
                ElementsAre("b: File already exists", "gone: Added", "x: Not Renamed", "x.jpg: Renamed"));
    EXPECT_EQ(Status(), "1 files renamed (2 files could not be renamed)");
    EXPECT_EQ(ReadText(folder / "x.jpg"), "a.jpg");

    RenameWith("../%name%");
    EXPECT_THAT(Rows(), ElementsAre("b: Error", "gone: Added", "x: Error", "x.jpg: Error"));
    EXPECT_THAT(folder.Files(), ElementsAre("b.jpg", "x.gif", "x.jpg"));
}

TEST_F(RenamingTool, ThePreviewFollowsTheControlsAndTheOrder)
{
    DropOn(tool, {WriteFile(folder / "data.tar", ""), WriteFile(folder / "other", "")});
    list.setCurrentIndex(list.model()->index(0, 0));

    auto& mask = tool.Find<QComboBox>("maske");
    // The slash and the star don't get into the mask, which leaves a-; from position 1 the click
    // on the label puts %num% between the two characters.
    Retype(mask, "a/*-");
    mask.lineEdit()->setCursorPosition(1);
    QTest::mouseClick(&tool.Find<QLabel>("Label7"), Qt::LeftButton);
    EXPECT_EQ(mask.currentText(), "a%num%-");
    EXPECT_EQ(Label("vor_out"), "a1-.tar");

    // Turns the order round: data.tar is now second and gets number 2. The replacement waits for
    // its check box and spares the extension, so tar keeps its a.
    emit list.header()->sectionClicked(0);
    tool.Find<QLineEdit>("suchenalt").setText("a");
    tool.Find<QLineEdit>("suchenneu").setText("b");
    EXPECT_EQ(Label("vor_out"), "a2-.tar");
    tool.Find<QCheckBox>("suchenersetzen").click();
    EXPECT_EQ(Label("vor_out"), "b2-.tar");
}

TEST_F(RenamingTool, NoSortArrowCoversATitle)
{
    ExpectNoSortArrowCoversATitle(list);
}

TEST_F(RenamingTool, SearchesThroughTheFilterAndReportsDuplicatesUntilSilenced)
{
    for (const char* name : {"in/a.jpg", "in/sub/b.TXT", "in/c.png", "loose"})
        WriteFile(folder / name, "");
    tool.Filter().Find<QRadioButton>("auswahl").click();

    DropOn(tool, {folder / "in", folder / "loose"});
    EXPECT_THAT(Rows(), ElementsAre("a: Added", "b: Added", "loose: Added"));
    EXPECT_EQ(Label("la_anzahl"), "3 files loaded");
    EXPECT_EQ(Status(), "2 files loaded");

    // One answer covers the three duplicates of this drop but not the next drop, which asks again.
    Expect("File already added", "OKalle");
    DropOn(tool, {folder / "in", folder / "loose"});
    Expect("File already added");
    DropOn(tool, {folder / "loose"});
    Expect("False Folder");
    Search(folder / "missing");
    EXPECT_EQ(Label("la_anzahl"), "3 files loaded");
}

} // namespace
} // namespace app

/*
 * Fills the image list by dropping, typing, double-clicking and parameters, then checks which
 * paths it holds and in what order after sorting and deleting, and what it copies. The fixture
 * writes three images for each test, one of them in a subfolder.
 */
#include "tests/app/GrayImage.h"
#include "tests/app/windows/ProgramFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace app {
namespace {

using support::WriteGrayImage;
using testing::ElementsAre;

class ImageList : public ProgramFixture {
protected:
    QString Count() { return Main<QLabel>("la_bilderanzahl").text(); }

    // Item views take mouse input on their viewport, and visualRect gives coordinates in it, so
    // the click goes there.
    void ClickRow(int row, Qt::KeyboardModifier modifier = Qt::NoModifier)
    {
        const QPoint middle = List().visualRect(List().model()->index(row, 1)).center();
        QTest::mouseClick(List().viewport(), Qt::LeftButton, modifier, middle);
    }

    // Returns null when no popup opened or when the popup is no QMenu.
    QMenu* OpenContextMenu()
    {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, {}, {});
        QApplication::sendEvent(List().viewport(), &request);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    const std::filesystem::path a = WriteGrayImage(folder / "a.png", 100, 1);
    // The byte FF is not valid UTF-8, so a path that went through a QString would no longer equal
    // this one.
    const std::filesystem::path b = WriteGrayImage(folder / "b\xFF.png", 99, 1);
    const std::filesystem::path c = WriteGrayImage(folder / "sub/c.png", 7, 1);
};

TEST_F(ImageList, TakesDroppedFilesAndFolders)
{
    Expect("Format not supported");
    Drop({folder / "sub", support::WriteFile(folder / "settings.vqx", ""), b});

    // The refused file does not stop the drop, and b is listed before c although sub was dropped
    // first.
    EXPECT_THAT(List().Table().Paths(), ElementsAre(b, c));
    EXPECT_EQ(Count(), "2 Images");
    EXPECT_TRUE(prog.isEnabled());
    EXPECT_FALSE(prog.Progress().isVisible());
}

TEST_F(ImageList, EnterSearchesTheTypedFolder)
{
    auto& box = Main<QLineEdit>("inp_ordner");
    QTest::keyClicks(&box, QString::fromStdString(folder / "s*u?"));
    Expect("This Folder can not be searched in:");
    QTest::keyClick(&box, Qt::Key_Return);

    // After the message, one more letter must be enough for Return to find an image.
    QTest::keyClicks(&box, "b");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(Count(), "1 Image");
}

TEST_F(ImageList, ADoubleClickOpensTheDialogForFiles)
{
    ExpectFileDialog(a);
    QTest::mouseDClick(List().viewport(), Qt::LeftButton);
    EXPECT_THAT(List().Table().Paths(), ElementsAre(a));
}

TEST_F(ImageList, SortsByAClickAndRemovesExactlyTheSelectedRows)
{
    prog.TakeParameters({folder.Path()});
    ClickRow(0);
    ClickRow(1, Qt::ControlModifier);

    // By number the order is 7, 99, 100, thus c, b, a; as text it would be a, c, b.
    ClickHeader(List(), 2);
    EXPECT_THAT(List().Table().Paths(), ElementsAre(c, b, a));

    // The selection has to follow the files a and b. Kept on rows 0 and 1, it would delete c and b
    // and leave a.
    QTest::keyClick(&List(), Qt::Key_Delete);
    EXPECT_THAT(List().Table().Paths(), ElementsAre(c));
    QTest::keyClick(&List(), Qt::Key_A, Qt::ControlModifier);
    Choose("m_datei_delmark");
    EXPECT_EQ(Count(), "0 Images");
}

TEST_F(ImageList, NoSortArrowCoversATitle)
{
    ExpectNoSortArrowCoversATitle(List());
}

TEST_F(ImageList, TheContextMenuNeedsASelectionAndCopiesIt)
{
    prog.TakeParameters({folder.Path()});
    EXPECT_EQ(OpenContextMenu(), nullptr);

    ClickRow(2);
    QMenu* menu = OpenContextMenu();
    ASSERT_NE(menu, nullptr);
    menu->close();
    Choose("pop3");
    EXPECT_EQ(QApplication::clipboard()->mimeData()->urls(), QList{QUrl::fromLocalFile(c.c_str())});
}

} // namespace
} // namespace app

#include "app/windows/Links.h"
#include "tests/app/GrayImage.h"
#include "tests/app/windows/ProgramFixture.h"

#include <QApplication>
#include <QTabBar>

namespace app {
namespace {

using MainWindow = ProgramFixture;

/// The names of the controls that the key takes the focus to, from the one that has it until it is back.
std::vector<QString> FocusRound(Qt::Key key)
{
    QWidget* const start = QApplication::focusWidget();
    std::vector<QString> visited;
    for (QWidget* focused = start; focused && visited.size() < 50;) {
        visited.push_back(focused->objectName());
        QTest::keyClick(focused, key);
        focused = QApplication::focusWidget();
        if (focused == start)
            return visited;
    }
    ADD_FAILURE() << "the focus does not come back";
    return visited;
}

TEST_F(MainWindow, AClickOnTheSplashShowsItAtOnce)
{
    prog.hide();
    start.Introduce(prog);
    EXPECT_FALSE(prog.isVisible());

    QTest::mouseClick(&start, Qt::LeftButton);
    EXPECT_TRUE(prog.isVisible());
    EXPECT_FALSE(start.isVisible());
    EXPECT_FALSE(start.findChild<QTimer*>("Timer1")->isActive());
}

TEST_F(MainWindow, TheButtonLeadsThroughThePages)
{
    auto& button = Main<QPushButton>("durchfuehren");
    button.click();
    EXPECT_EQ(button.text(), "Forward >>");
    button.click();
    EXPECT_EQ(button.text(), "Save Images");
    button.click();
    EXPECT_EQ(Main<QTabWidget>("pc_main").currentWidget()->objectName(), "ts_speichern");
}

TEST_F(MainWindow, TabAndShiftTabGoRoundEveryControlOfEachPageInReadingOrder)
{
    support::WriteGrayImage(folder / "a.png");
    support::WriteGrayImage(folder / "b.png");
    prog.TakeParameters({folder.Path()});
    ASSERT_EQ(List().Table().rowCount(), 2);
    // The intake's progress window has the focus while it is there.
    QTest::qWait(1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prog));
    auto& pages = Main<QTabWidget>("pc_main");
    QTabBar& tabs = *pages.findChild<QTabBar*>();
    const QString bar = tabs.objectName();
    const struct {
        int Page;
        const char* Mode;
        std::vector<QString> Order;
    } cases[] = {
        {0,
         nullptr,
         {"inp_ordner", "OpenOrdner", "BitBtn1", "qulist", "BitBtn3", "BitBtn2", "laspenden", "durchfuehren",
          bar}},
        {1,
         "rb_pixel",
         {"rb_pixel", "act_size240x320", "act_size640x480", "act_size800x600", "act_size1024x768",
          "act_sizeprop", "Button1", "rb_benutzer", "rb_prozent", "rb_faktor", "rb_filesize", "laspenden",
          "durchfuehren", bar}},
        {1,
         "rb_benutzer",
         {"rb_pixel", "rb_benutzer", "act_sizebenutzer_x", "act_sizebenutzer_y", "act_propbenutzer_prop",
          "Button2", "rb_prozent", "rb_faktor", "rb_filesize", "laspenden", "durchfuehren", bar}},
        {1,
         "rb_filesize",
         {"rb_pixel", "rb_benutzer", "rb_prozent", "rb_faktor", "rb_filesize", "ed_filesize", "laspenden",
          "durchfuehren", bar}},
        {2,
         nullptr,
         {"out_overwrite", "out_newimage", "out_ordner", "outordnerbt", "out_name", "out_format", "laspenden",
          "durchfuehren", bar}},
    };
    for (const auto& [page, mode, order] : cases) {
        SCOPED_TRACE(testing::Message() << "page " << page << " " << (mode ? mode : ""));
        if (mode)
            Main<QRadioButton>(mode).click();
        // The page that is switched to has the focus at its first control.
        pages.setCurrentIndex((page + 1) % pages.count());
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(page).center());
        ASSERT_EQ(pages.currentIndex(), page);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), order.front());

        EXPECT_THAT(FocusRound(Qt::Key_Tab), testing::ElementsAreArray(order));
        std::vector<QString> backwards{order.front()};
        backwards.insert(backwards.end(), order.rbegin(), std::prev(order.rend()));
        EXPECT_THAT(FocusRound(Qt::Key_Backtab), testing::ElementsAreArray(backwards));
    }
    Main<QRadioButton>("rb_pixel").click();

    // The forward button leads on to the next page's first control, and the arrow keys walk the tabs.
    pages.setCurrentIndex(0);
    Main<QPushButton>("durchfuehren").setFocus();
    QTest::keyClick(&Main<QPushButton>("durchfuehren"), Qt::Key_Space);
    EXPECT_EQ(pages.currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "rb_pixel");
    // Where the focus is shows on the current tab's edge.
    const auto edge = [&] {
        const QRect tab = tabs.tabRect(tabs.currentIndex());
        return tabs.grab().toImage().pixelColor(tab.left(), tab.center().y());
    };
    const QColor unfocused = edge();
    tabs.setFocus(Qt::TabFocusReason);
    EXPECT_NE(edge(), unfocused);
    QTest::keyClick(&tabs, Qt::Key_Right);
    EXPECT_EQ(pages.currentIndex(), 2);
    EXPECT_EQ(QApplication::focusWidget(), &tabs);
}

TEST_F(MainWindow, ALinkIsPressedWithTheKeyboardToo)
{
    // The style frames a control that the keyboard has taken the focus to.
    auto& shown = Main<LinkLabel>("laspenden");
    const QImage unfocused = shown.grab().toImage();
    Main<QPushButton>("durchfuehren").setFocus();
    QTest::keyClick(&Main<QPushButton>("durchfuehren"), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(shown.hasFocus());
    EXPECT_NE(shown.grab().toImage(), unfocused);

    LinkLabel link(&prog);
    int clicks = 0;
    link.OnClick([&] { ++clicks; });
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(&link, key);
    QTest::keyClick(&link, Qt::Key_A);
    EXPECT_EQ(clicks, 3);
}

TEST_F(MainWindow, OneSizeModeIsChosenAndOnlyItsPanelShows)
{
    Main<QTabWidget>("pc_main").setCurrentIndex(1);
    Main<QRadioButton>("act_size800x600").click();
    EXPECT_TRUE(Main<QRadioButton>("rb_pixel").isChecked());

    const QStringList modes = {"benutzer", "prozent", "faktor", "filesize", "pixel"};
    for (const QString& chosen : modes) {
        prog.Find<QRadioButton>("rb_" + chosen).click();
        for (const QString& mode : modes)
            EXPECT_EQ(prog.Find<Panel>("pa_" + mode).isVisible(), mode == chosen);
    }
    EXPECT_TRUE(Main<QRadioButton>("act_size800x600").isChecked());
    EXPECT_FALSE(Main<QRadioButton>("act_size640x480").isChecked());
}

TEST_F(MainWindow, ANumberBoxTakesDigitsAndIsNeverLeftEmpty)
{
    Main<QTabWidget>("pc_main").setCurrentIndex(1);
    Main<QRadioButton>("rb_benutzer").click();
    auto& width = Main<QComboBox>("act_sizebenutzer_x");

    ChooseItem(width, "Custom..");
    EXPECT_EQ(width.currentText(), "");
    EXPECT_TRUE(width.hasFocus());
    QTest::keyClick(&width, Qt::Key_Tab);
    EXPECT_EQ(width.currentText(), "640");
    EXPECT_TRUE(Main<QComboBox>("act_sizebenutzer_y").hasFocus());

    ExpectBox(NumbersOnly);
    Retype(width, "1x2");
    EXPECT_EQ(width.currentText(), "12");
}

TEST_F(MainWindow, PercentagesAreCoupledWhileTheProportionsAreKept)
{
    auto& x = Main<QComboBox>("act_sizeprozent_x");
    auto& y = Main<QComboBox>("act_sizeprozent_y");
    Retype(x, "50");
    EXPECT_EQ(y.currentText(), "50");
    EXPECT_TRUE(y.isHidden());

    Main<QCheckBox>("act_propprozent").click();
    ChooseItem(x, "200");
    EXPECT_EQ(y.currentText(), "50");
    EXPECT_FALSE(y.isHidden());

    Main<QCheckBox>("act_propprozent").click();
    EXPECT_EQ(y.currentText(), "200");
}

TEST_F(MainWindow, PatternBoxesDropWhatCannotStandInAPath)
{
    Main<QTabWidget>("pc_main").setCurrentIndex(2);
    auto& outputFolder = Main<QComboBox>("out_ordner");
    auto& name = Main<QComboBox>("out_name");
    const char* const typed = R"(a/b\c:d*?"<>|)";

    QTest::keyClicks(&outputFolder, typed);
    EXPECT_EQ(outputFolder.currentText(), R"(a/b\c:d)");
    ChooseItem(name, "<keep>");
    QTest::keyClicks(&name, typed);
    EXPECT_EQ(name.currentText(), "abcd");
    Retype(Main<QComboBox>("out_format"), typed);
    EXPECT_EQ(Main<QComboBox>("out_format").currentText(), "<keep>");

    ChooseItem(outputFolder, "Custom..");
    ChooseItem(name, "Custom..");
    Main<QPushButton>("durchfuehren").setFocus();
    EXPECT_EQ(outputFolder.currentText(), "<keep>");
    EXPECT_EQ(name.currentText(), "%name%-1");

    Main<QRadioButton>("out_overwrite").click();
    EXPECT_FALSE(name.isVisible());
}

TEST_F(MainWindow, NoTextIsClippedAtTheSmallestSize)
{
    auto& pages = Main<QTabWidget>("pc_main");
    for (const char* language : {"m_einst_sprache_deutsch", "m_einst_sprache_english"}) {
        Choose(language);
        for (int page = 0; page < pages.count(); ++page) {
            pages.setCurrentIndex(page);
            QTest::qWait(1);
            prog.resize(1, 1);
            EXPECT_GE(prog.width(), 500);
            EXPECT_GE(prog.height(), 350);
            for (const QWidget* control : prog.Components()) {
                if (control->isVisible() &&
                    (control->inherits("QLabel") || control->inherits("QAbstractButton"))) {
                    EXPECT_GE(control->width(), control->sizeHint().width())
                        << control->objectName().toStdString();
                }
            }
        }
    }
}

} // namespace
} // namespace app

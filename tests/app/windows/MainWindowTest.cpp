#include "tests/app/windows/ProgramFixture.h"

namespace app {
namespace {

using MainWindow = ProgramFixture;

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

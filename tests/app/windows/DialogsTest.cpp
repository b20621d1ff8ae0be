#include "tests/app/windows/ProgramFixture.h"

#include <QWindow>

namespace app {
namespace {

using Dialogs = ProgramFixture;
using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(Dialogs, AMessageShortensAndQuotesItsValueAndCentresItself)
{
    prog.move(40, 30);
    Expect([this](QDialog& window) {
        const auto& value = In<QLabel>("sm_meldung", "Label3");
        EXPECT_THAT(value.text().toStdString(), testing::MatchesRegex(R"("/\.\.\./(folder/)+<b>\.jpg")"));
        EXPECT_LE(value.fontMetrics().horizontalAdvance(value.text()), value.width());
        EXPECT_EQ(window.x(), prog.x() + (prog.width() - window.width()) / 2);
        In<QPushButton>("sm_meldung", "OKalle").click();
    });
    EXPECT_EQ(prog.meldungzeigen(MessageKind::formatfehler, QString("/folder").repeated(40) + "/<b>.jpg"),
              MessageAnswer::OkForAll);

    Expect([this](QDialog&) { EXPECT_FALSE(In<QPushButton>("sm_meldung", "OKalle").isVisible()); });
    EXPECT_EQ(prog.meldungzeigen(MessageKind::keinname), MessageAnswer::Ok);
}

TEST_F(Dialogs, OnlyAnExplicitYesOverwrites)
{
    Tsm_achtung question(prog, Language::English);
    const std::pair<const char*, OverwriteAnswer> buttons[] = {
        {"Abbrechen", OverwriteAnswer::Cancel},
        {"Nein", OverwriteAnswer::No},
        {"NeinAlle", OverwriteAnswer::NoForAll},
        {"OKalle", OverwriteAnswer::YesForAll},
        {"OK", OverwriteAnswer::Yes},
    };
    for (const auto& [button, answer] : buttons) {
        Expect("/a.jpg", button);
        EXPECT_EQ(question.AskAbout("/a.jpg"), answer) << button;
    }

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        question.Find<QPushButton>("OK").setFocus();
        Expect([key](QDialog& window) {
            QTest::keyClick(window.focusWidget(), key);
            EXPECT_FALSE(window.isVisible());
        });
        EXPECT_EQ(question.AskAbout("/a.jpg"), OverwriteAnswer::Cancel);
    }
    Expect(&QDialog::close);
    EXPECT_EQ(question.AskAbout("/a.jpg"), OverwriteAnswer::Cancel);
}

TEST_F(Dialogs, AnInnerOperationLeavesTheOuterOneAsItWas)
{
    Tsm_bearbeitung& progress = prog.Progress();
    progress.Run([&] {
        progress.Show({.Title = {"outer"}, .Done = 2, .Total = 5});
        progress.Find<QPushButton>("Abbrechen").click();
        EXPECT_FALSE(prog.close());

        const auto failingWork = [&] {
            EXPECT_FALSE(progress.CancelRequested());
            progress.Show({.Title = {"inner"}, .Done = 7, .Total = 9});
            throw std::runtime_error("failed");
        };
        EXPECT_THROW(progress.Run(failingWork), std::runtime_error);

        EXPECT_TRUE(progress.CancelRequested());
        EXPECT_TRUE(progress.isVisible() && progress.isEnabled());
        EXPECT_FALSE(prog.isEnabled());
        EXPECT_EQ(progress.Find<QLabel>("Label1").text(), "outer");
        EXPECT_EQ(progress.Find<QProgressBar>("Progress").value(), 2);
    });
    EXPECT_FALSE(progress.isVisible() || progress.CancelRequested());
    EXPECT_TRUE(prog.isEnabled());
}

TEST_F(Dialogs, AWindowThatStaysOnTopYieldsToOneThatBlocksIt)
{
    Choose("m_einst_ausgabe");
    const QWindow& options = *prog.findChild<QDialog*>("optionen")->windowHandle();
    const auto isOnTop = [&] { return options.flags().testFlag(Qt::WindowStaysOnTopHint); };
    EXPECT_TRUE(isOnTop());

    Expect([&](QDialog&) { EXPECT_FALSE(isOnTop()); });
    Choose("m_datei_open");
    EXPECT_TRUE(isOnTop() && options.isVisible());
}

TEST_F(Dialogs, TheQualityBoxAndBarKeepInStep)
{
    auto& box = In<QComboBox>("optionen", "out_quality");
    auto& bar = In<QScrollBar>("optionen", "ScrollBar1");
    EXPECT_EQ(box.currentText(), "95");
    ChooseItem(box, "20");
    EXPECT_EQ(bar.value(), 20);
    bar.setValue(57);
    EXPECT_EQ(box.currentText(), "57");

    Retype(box, "4x2");
    EXPECT_EQ(bar.value(), 42);
    Retype(box, "1005");
    EXPECT_EQ(box.currentText(), "1005");
    QTest::keyClicks(&box, "7");
    EXPECT_EQ(box.currentText(), "100");
}

TEST_F(Dialogs, TheFilterGivesTheExtensionsOfTheChosenFormats)
{
    Tsm_filter& filter = prog.Filter();
    const auto click = [&](const char* name) { filter.Find<QAbstractButton>(name).click(); };
    click("png");
    EXPECT_EQ(filter.Filter().Extensions.size(), 31U);

    click("auswahl");
    click("jpg");
    EXPECT_THAT(filter.Filter().Extensions, IsEmpty());

    for (const char* name : {"png", "cb_jpg", "jfif", "jpe", "jif", "cb_bitmap", "inp_uv"})
        click(name);
    EXPECT_THAT(filter.Filter().Extensions, ElementsAre(".bmp", ".jpg", ".dib", ".jpeg", ".png"));
    EXPECT_FALSE(filter.Filter().SubFolders);

    click("alle");
    EXPECT_FALSE(filter.Find<QCheckBox>("cb_jpg").isEnabled());
    EXPECT_TRUE(filter.Find<QCheckBox>("jfif").isEnabled() && filter.Find<QCheckBox>("jfif").isChecked());
}

} // namespace
} // namespace app

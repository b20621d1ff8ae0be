/*
 * Drives the program's dialogs with synthetic key, mouse and wheel events and checks their
 * answers, state and layout. Where a dialog blocks its caller, Expect is set up first, because the
 * call that opens the dialog returns only once it has been answered. The helpers at the top act on
 * the quality bar, and TabToTheQualityBar opens its dialog from the menu for the tests that need
 * the bar focused.
 */
#include "app/windows/Application.h"
#include "tests/app/windows/ProgramFixture.h"

#include <QStyleOptionSlider>
#include <QWindow>

#include <functional>
#include <optional>

namespace app {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A bar's thumb where its style draws it.
class Thumb : public QScrollBar {
public:
    static QRect Of(const QScrollBar& bar)
    {
        // A derived class may take the member's address, although not call it on another bar.
        constexpr auto initStyleOption = &Thumb::initStyleOption;
        // The bar itself fills the option, so the rectangle reflects its present value, range and
        // direction. It is in the bar's own coordinates, as mouse events expect.
        QStyleOptionSlider option;
        (bar.*initStyleOption)(&option);
        return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    }
};

class Dialogs : public ProgramFixture {
protected:
    /// Opens the options and takes the focus from their first control to the quality bar, the sixth.
    QScrollBar& TabToTheQualityBar()
    {
        Choose("m_einst_ausgabe");
        const auto& options = *prog.findChild<QDialog*>("optionen");
        // The window system activates the window before the widgets learn of it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return options.isActiveWindow(); }));
        // The count of Tabs below is only right if the focus starts on the first control.
        EXPECT_EQ(QApplication::focusWidget(), &In<QCheckBox>("optionen", "act_sizehochquerformat"));
        auto& bar = In<QScrollBar>("optionen", "ScrollBar1");
        // Five Tabs lead from control 1 to control 6. Each key goes to whichever control has the
        // focus by then, so the walk follows the real tab order.
        for (int control = 1; control < 6; ++control)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(bar.hasFocus());
        return bar;
    }
};

// Delivers the event synchronously, past the window system. The buttons in held are those still
// down after the event, so a release passes NoButton.
void SendMouse(QScrollBar& bar, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, bar.mapToGlobal(at), Qt::LeftButton, held, {});
    QApplication::sendEvent(&bar, &event);
}

// The distance is in pixels, negative to the left. The press lands on the thumb's centre, so that
// the move drags it rather than acting on the groove.
void DragThumb(QScrollBar& bar, int by)
{
    const QPoint from = Thumb::Of(bar).center();
    SendMouse(bar, QEvent::MouseButtonPress, from, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, from + QPoint(by, 0), Qt::LeftButton);
    SendMouse(bar, QEvent::MouseButtonRelease, from + QPoint(by, 0), Qt::NoButton);
}

// The turn is in eighths of a degree, positive away from the user; 120 is one notch of 15 degrees.
void TurnWheel(QScrollBar& bar, int by)
{
    const QPointF at = bar.rect().center();
    QWheelEvent event(at, bar.mapToGlobal(at), {}, {0, by}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&bar, &event);
}

TEST_F(Dialogs, AMessageShortensAndQuotesItsValueAndCentresItself)
{
    prog.move(40, 30);
    // The callback clicks OKalle while meldungzeigen waits, and that click becomes the answer
    // checked below.
    Expect([this](QDialog& window) {
        const auto& value = In<QLabel>("sm_meldung", "Label3");
        // The full path has 288 characters. What is left starts with an ellipsis, has lost whole
        // folders only and keeps the file name with its angle brackets, all in quotes.
        EXPECT_THAT(value.text().toStdString(), testing::MatchesRegex(R"("/\.\.\./(folder/)+<b>\.jpg")"));
        EXPECT_LE(value.fontMetrics().horizontalAdvance(value.text()), value.width());
        EXPECT_EQ(window.x(), prog.x() + (prog.width() - window.width()) / 2);
        In<QPushButton>("sm_meldung", "OKalle").click();
    });
    EXPECT_EQ(prog.meldungzeigen(MessageKind::formatfehler, QString("/folder").repeated(40) + "/<b>.jpg"),
              MessageAnswer::OkForAll);

    // Nothing is clicked here, and the answer expected is the plain Ok.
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
    // One window asks every time, so an answer must not carry over. OK comes last and leaves Yes
    // behind, which the Cancel checks below would reveal if it stuck.
    for (const auto& [button, answer] : buttons) {
        Expect("/a.jpg", button);
        EXPECT_EQ(question.AskAbout("/a.jpg"), answer) << button;
    }

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Even with the focus on OK, Return has to cancel just as Escape does.
        question.Find<QPushButton>("OK").setFocus();
        Expect([key](QDialog& window) {
            QTest::keyClick(window.focusWidget(), key);
            EXPECT_FALSE(window.isVisible());
        });
        EXPECT_EQ(question.AskAbout("/a.jpg"), OverwriteAnswer::Cancel);
    }
    // Closing the window without a button counts as Cancel too.
    Expect(&QDialog::close);
    EXPECT_EQ(question.AskAbout("/a.jpg"), OverwriteAnswer::Cancel);
}

TEST_F(Dialogs, AnInnerOperationLeavesTheOuterOneAsItWas)
{
    Tsm_bearbeitung& progress = prog.Progress();
    progress.Run([&] {
        progress.Show({.Title = {"outer"}, .Done = 2, .Total = 5});
        // This request belongs to the outer run and must survive the inner one.
        progress.Find<QPushButton>("Abbrechen").click();
        EXPECT_FALSE(prog.close());

        // The inner run starts without the outer request, overwrites title and numbers, then
        // leaves by an exception, so the outer state must come back on that path as well.
        const auto failingWork = [&] {
            EXPECT_FALSE(progress.CancelRequested());
            progress.Show({.Title = {"inner"}, .Done = 7, .Total = 9});
            throw std::runtime_error("failed");
        };
        EXPECT_THROW(progress.Run(failingWork), std::runtime_error);

        // Back in the outer run, its request, its title and its 2 of 5 are there again, not 7 of
        // 9, and the main window is still disabled.
        EXPECT_TRUE(progress.CancelRequested());
        EXPECT_TRUE(progress.isVisible() && progress.isEnabled());
        EXPECT_FALSE(prog.isEnabled());
        EXPECT_EQ(progress.Find<QLabel>("Label1").text(), "outer");
        EXPECT_EQ(progress.Find<QProgressBar>("Progress").value(), 2);
    });
    // Either one being true fails this: the end of the outermost run hides the window and drops
    // the request.
    EXPECT_FALSE(progress.isVisible() || progress.CancelRequested());
    EXPECT_TRUE(prog.isEnabled());
}

TEST_F(Dialogs, AWindowThatStaysOnTopYieldsToOneThatBlocksIt)
{
    Choose("m_einst_ausgabe");
    // The flags are read from the QWindow, not from the widget. The reference holds only as long
    // as the dialog keeps that same QWindow.
    const QWindow& options = *prog.findChild<QDialog*>("optionen")->windowHandle();
    const auto isOnTop = [&] { return options.flags().testFlag(Qt::WindowStaysOnTopHint); };
    EXPECT_TRUE(isOnTop());

    // Checked while the second dialog is open, when the hint must be off.
    Expect([&](QDialog&) { EXPECT_FALSE(isOnTop()); });
    Choose("m_datei_open");
    // Visibility is checked as well because QWidget::setWindowFlags hides a window.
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

    // The x is refused, so 42 is left.
    Retype(box, "4x2");
    EXPECT_EQ(bar.value(), 42);
    Retype(box, "1005");
    // 1005 may stand although it is above 100; the fifth character, which would make 10057, is
    // what turns the text into 100.
    EXPECT_EQ(box.currentText(), "1005");
    QTest::keyClicks(&box, "7");
    EXPECT_EQ(box.currentText(), "100");
}

TEST_F(Dialogs, TheQualityBarGoesWhereItsKeysTheWheelAndTheMouseSay)
{
    QScrollBar& bar = TabToTheQualityBar();
    const auto& box = In<QComboBox>("optionen", "out_quality");
    // The returned closure runs later, from the table, so key and times are captured by value;
    // only bar, which outlives it, is held by reference.
    const auto press = [&](Qt::Key key, int times = 1) {
        return [&bar, key, times] {
            for (int i = 0; i < times; ++i)
                QTest::keyClick(&bar, key);
        };
    };
    // 50 leaves room on both sides: three steps reach 47 or 53, Home 1 and End 100.
    constexpr int Start = 50;
    constexpr int WheelNotch = 120;
    constexpr int DragWidth = 30;
    enum Side { Lower, Higher };
    const struct {
        const char* Input;
        std::function<void()> Give;
        Side Goes;
        std::optional<int> Value; // none where the step is the platform's or the mouse's
        Qt::LayoutDirection Direction = Qt::LeftToRight;
    } cases[] = {
        {"Left", press(Qt::Key_Left, 3), Lower, Start - 3},
        {"Right", press(Qt::Key_Right, 3), Higher, Start + 3},
        {"Up", press(Qt::Key_Up), Lower, Start - 1},
        {"Down", press(Qt::Key_Down), Higher, Start + 1},
        {"Page Up", press(Qt::Key_PageUp), Lower, Start - bar.pageStep()},
        {"Page Down", press(Qt::Key_PageDown), Higher, Start + bar.pageStep()},
        {"Home", press(Qt::Key_Home), Lower, 1},
        {"End", press(Qt::Key_End), Higher, 100},
        {"wheel up", [&] { TurnWheel(bar, WheelNotch); }, Lower, {}},
        {"wheel down", [&] { TurnWheel(bar, -WheelNotch); }, Higher, {}},
        {"drag left", [&] { DragThumb(bar, -DragWidth); }, Lower, {}},
        {"drag right", [&] { DragThumb(bar, DragWidth); }, Higher, {}},
        // A bar that runs from right to left is drawn mirrored, and its arrow keys go with the thumb.
        {"Left, mirrored", press(Qt::Key_Left, 3), Higher, Start + 3, Qt::RightToLeft},
        {"Right, mirrored", press(Qt::Key_Right, 3), Lower, Start - 3, Qt::RightToLeft},
    };
    for (const auto& [input, give, goes, value, direction] : cases) {
        SCOPED_TRACE(input);
        bar.setLayoutDirection(direction);
        // Gives each case the same starting value, whatever the one before left.
        bar.setValue(Start);
        const int thumbBefore = Thumb::Of(bar).center().x();
        give();
        if (value) {
            EXPECT_EQ(bar.value(), *value);
        }
        EXPECT_EQ(bar.value() > Start, goes == Higher) << bar.value();
        // Needed for the Lower cases: a bar that stayed at 50 would pass the check above.
        EXPECT_NE(bar.value(), Start);
        EXPECT_EQ(box.currentText(), QString::number(bar.value()));
        // For "Left, mirrored" the value rises from 50 to 53, and as the direction is reversed the
        // thumb must go left.
        const bool thumbGoesRight = (goes == Higher) == (direction == Qt::LeftToRight);
        // The comparison is strict, so for Down a single step has to move the thumb's centre by at
        // least one pixel.
        EXPECT_EQ(Thumb::Of(bar).center().x() > thumbBefore, thumbGoesRight);
    }
}

TEST_F(Dialogs, TheQualityBarShowsThatItHasTheFocusAndKeepsItsPlace)
{
    QScrollBar& bar = TabToTheQualityBar();
    auto& options = *prog.findChild<QDialog*>("optionen");
    options.setStyleSheet(Look);
    for (const char* language : {"m_einst_sprache_english", "m_einst_sprache_deutsch"}) {
        SCOPED_TRACE(language);
        Choose(language);
        ASSERT_TRUE(bar.hasFocus());
        // The picture and the sizes are taken after the language change, so that only the focus
        // differs in the comparison below.
        const QImage focused = bar.grab().toImage();
        const QRect place = bar.geometry();
        const QSize window = options.size();

        QTest::keyClick(&bar, Qt::Key_Tab);
        ASSERT_FALSE(bar.hasFocus());
        EXPECT_NE(bar.grab().toImage(), focused);
        EXPECT_EQ(bar.geometry(), place);
        EXPECT_EQ(options.size(), window);
        // Gives the focus back to the bar, which the assertion at the start of the next pass
        // relies on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
}

TEST_F(Dialogs, TheFilterGivesTheExtensionsOfTheChosenFormats)
{
    Tsm_filter& filter = prog.Filter();
    const auto click = [&](const char* name) { filter.Find<QAbstractButton>(name).click(); };
    click("png");
    // The click on png, made before auswahl, still yields 31 extensions rather than one.
    EXPECT_EQ(filter.Filter().Extensions.size(), 31U);

    click("auswahl");
    click("jpg");
    EXPECT_THAT(filter.Filter().Extensions, IsEmpty());

    for (const char* name : {"png", "cb_jpg", "jfif", "jpe", "jif", "cb_bitmap", "inp_uv"})
        click(name);
    // The order counts too: .png comes last although png was clicked first. The clicks on jfif,
    // jpe and jif put no extension of those names in the result.
    EXPECT_THAT(filter.Filter().Extensions, ElementsAre(".bmp", ".jpg", ".dib", ".jpeg", ".png"));
    EXPECT_FALSE(filter.Filter().SubFolders);

    click("alle");
    EXPECT_FALSE(filter.Find<QCheckBox>("cb_jpg").isEnabled());
    // After alle, jfif is checked although its extension was missing from the result above.
    EXPECT_TRUE(filter.Find<QCheckBox>("jfif").isEnabled() && filter.Find<QCheckBox>("jfif").isChecked());
}

} // namespace
} // namespace app

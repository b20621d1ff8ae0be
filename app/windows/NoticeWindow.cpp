/*
 * Lays out a symbol, three labels and a row of buttons in a dialog that sizes itself, and runs it
 * until an answer is given. Arrange comes before ShowPath, which measures the finished layout.
 * ShowPath and ShowSentence share Label3 and each sets its size policy anew, so they can
 * alternate. A button from AddAnswer ends the dialog with its number, which Ask returns.
 */
#include "app/windows/NoticeWindow.h"

#include "app/windows/Placement.h"

#include <QIcon>

namespace app {
namespace {

constexpr QSize WindowSize(481, 220);
constexpr int SymbolSize = 48;
constexpr int Gap = 14;
constexpr double TitleScale = 1.35;

} // namespace

NoticeWindow::NoticeWindow(QWidget& mainWindow, Language language)
    : QDialog(&mainWindow,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      Form(*this, language)
{
    SetTitle(ProgramTitle);
    KeepCenteredOnOwner(*this);

    Emphasize(*Label1, TitleScale);
    Label1->setContentsMargins(0, Gap / 2, 0, Gap / 2);
    // A file may be called "<b>.jpg".
    Label3->setTextFormat(Qt::PlainText);
}

// Meant to be called once, after the labels in `lines` exist: each call adds a pixel above every
// label found, and makes a new picture and rule.
void NoticeWindow::Arrange(const QString& symbol, std::initializer_list<LayoutItem> lines, QLayout* buttons)
{
    // The dots of an "Ü" rise above what some fonts declare as their height.
    for (QLabel* label : findChildren<QLabel*>())
        label->setContentsMargins(label->contentsMargins() + QMargins(0, 1, 0, 0));

    auto* picture = Add<QLabel>("Image1");
    picture->setPixmap(QIcon(symbol).pixmap(SymbolSize));
    picture->setAlignment(Qt::AlignTop);
    picture->setContentsMargins(Gap / 2, Gap / 2, 0, 0);

    auto* rule = Add<QFrame>("Bevel1");
    rule->setFrameStyle(QFrame::VLine | QFrame::Plain);
    rule->setForegroundRole(QPalette::Mid);

    QLayout* texts = Column({Label1, Label2, Label3, Column(lines), Stretch(), Row({Stretch(), buttons})});
    texts->setSpacing(Gap / 2);
    QHBoxLayout* content = Row({picture, rule, texts});
    content->setSpacing(Gap);
    // All spare width goes to the texts, which gives Label3 the room that ShowPath measures.
    content->setStretchFactor(texts, 1);
    SetFixedContent(*this, content, WindowSize);
}

// The answer should not be 0, which stands for closing without a button.
QPushButton* NoticeWindow::AddAnswer(const QString& name, const Text& caption, int answer)
{
    return AddButton(name, caption, [this, answer] { done(answer); });
}

void NoticeWindow::ShowPath(const QString& path, const QString& before, const QString& after)
{
    // Ignored keeps a long path from widening the window, which follows its layout's size.
    Label3->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Applies pending layout changes now; otherwise the width read below could be out of date.
    layout()->activate();

    const TextWidth textWidth = TextWidthIn(*Label3);
    // The path gets what the fixed words leave: a label 400 wide with 30 for `before` and `after`
    // leaves 370.
    const int room = Label3->width() - textWidth(before + after);
    const QString shortened = ShortenPathToWidth(path, textWidth, room);
    // Even the bare name can be too long.
    Label3->setText(before + Label3->fontMetrics().elidedText(shortened, Qt::ElideMiddle, room + 1) + after);
}

void NoticeWindow::ShowSentence(const QString& sentence)
{
    // Undoes the Ignored policy of ShowPath, so that the sentence counts towards the window's
    // width again.
    Label3->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    Label3->setText(sentence);
}

int NoticeWindow::Ask(QPushButton& focused)
{
    // A long operation disables the main window, and with it the windows that it owns.
    setEnabled(true);
    focused.setDefault(true);
    focused.setFocus();
    // Runs a nested event loop, so timers and other events of the program are still handled before
    // this returns.
    return exec();
}

} // namespace app

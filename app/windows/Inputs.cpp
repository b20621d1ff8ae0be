/*
 * Event filters and small Qt subclasses decide which input reaches a box and how some controls
 * treat focus. The typing rules build on one another: DropCharacters calls FilterTyping, which
 * calls Intercept, and an event that a handler answers with true never reaches the box. ComboBox
 * reports through onChange_ what the user types or picks and the fallback it takes on losing the
 * focus; text set by SetItems or TranslateText goes unreported.
 */
#include "app/windows/Inputs.h"

#include "app/logic/Unicode.h"
#include "app/windows/Form.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace app {
namespace {

constexpr int VisibleItems = 15;

class Interceptor : public QObject {
public:
    // The box is the QObject parent and deletes the filter with itself, so a handler may hold a
    // reference to the box.
    Interceptor(QWidget& box, std::function<bool(QEvent&)> handler)
        : QObject(&box), handler_(std::move(handler))
    {
        box.installEventFilter(this);
    }

    bool eventFilter(QObject* /*box*/, QEvent* event) override { return handler_(*event); }

private:
    std::function<bool(QEvent&)> handler_;
};

// Gives an empty string for an event that types nothing. FilterTyping depends on that, since
// all_of is true for an empty range and lets such an event through.
QString TypedText(const QEvent& event)
{
    if (event.type() == QEvent::InputMethod)
        return static_cast<const QInputMethodEvent&>(event).commitString();
    if (event.type() != QEvent::KeyPress)
        return {};

    const auto& key = static_cast<const QKeyEvent&>(event);
    // Tested before the modifiers, so Ctrl+Backspace is put to the filter as well.
    if (key.key() == Qt::Key_Backspace)
        return Backspace;
    const bool isCommand = key.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
    // Tab, Enter, Escape and Delete carry control characters or no text. They yield nothing, so
    // even a box for digits can still be left by keyboard.
    const bool isPrintable = !key.text().isEmpty() && key.text().front().category() != QChar::Other_Control;
    return isPrintable && !isCommand ? key.text() : QString();
}

} // namespace

void Intercept(QWidget& box, std::function<bool(QEvent&)> handler)
{
    new Interceptor(box, std::move(handler));
}

void FilterTyping(QWidget& box, std::function<bool(QChar)> accepts)
{
    // An input method can commit several characters at once, and one refused character swallows
    // them all: "12a" is lost whole when only digits are accepted.
    Intercept(box, [accepts = std::move(accepts)](const QEvent& event) {
        return !std::ranges::all_of(TypedText(event), accepts);
    });
}

void DropCharacters(QWidget& box, QStringView characters)
{
    // Copies the characters, because the filter outlives this call and a view might not.
    FilterTyping(box, [dropped = characters.toString()](QChar typed) { return !dropped.contains(typed); });
}

// Backspace has to be named here, because FilterTyping asks about it too; without it, a digit box
// could not be corrected with that key.
bool IsDigitOrBackspace(QChar typed)
{
    return (typed >= '0' && typed <= '9') || typed == Backspace;
}

void SelectAllOnDoubleClick(QLineEdit& box)
{
    Intercept(box, [&box](const QEvent& event) {
        if (event.type() != QEvent::MouseButtonDblClick)
            return false;
        box.selectAll();
        // Swallowed, or the box would go on to select just the word under the pointer.
        return true;
    });
}

void ShowNumbersOnly(QWidget* owner, Language language)
{
    constexpr Text NumbersOnly{"In diesem Feld sind nur Zahleneingaben erlaubt.",
                               "In this box only numerical entries are allowed."};
    QMessageBox::information(owner, ApplicationTitle, NumbersOnly.In(language));
}

void PaintFocusFrame(QWidget& control)
{
    if (!control.hasFocus())
        return;
    QStylePainter painter(&control);
    QStyleOptionFocusRect frame;
    frame.initFrom(&control);
    frame.backgroundColor = control.palette().color(control.backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    // Has to come first: a combo box that is not editable has no line edit to connect to, and
    // making it editable installs the completer that is removed below.
    setEditable(true);
    setInsertPolicy(NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(VisibleItems);
    setSizeAdjustPolicy(AdjustToContents);
    // textEdited reports only the user's typing, not setEditText, so code can fill the box without
    // calling the handler.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { onChange_(); });
    connect(this, &QComboBox::activated, this, &ComboBox::ItemChosen);
}

std::string ComboBox::Value() const
{
    return ToBytes(currentText());
}

void ComboBox::SetItems(const QStringList& items)
{
    // Saved first and put back last, because clear, addItems and setCurrentIndex all change the
    // edit text. Text that matches no item gives index -1 and still survives.
    const QString text = currentText();
    clear();
    addItems(items);
    setCurrentIndex(findText(text));
    setEditText(text);
}

void ComboBox::SetItems(std::span<const Text> items, Language language)
{
    QStringList translated;
    for (const Text& item : items)
        translated.push_back(item.In(language));
    SetItems(translated);
}

// Takes the text to be in the other language. Text that already uses the target words is normally
// left alone, as nothing in it matches. Going to English, "%breite%x%höhe%" becomes
// "%width%x%height%".
void ComboBox::TranslateText(std::span<const Keyword> keywords, Language language)
{
    const Language other = language == Language::German ? Language::English : Language::German;
    QString text = currentText();
    for (const Keyword& keyword : keywords) {
        const QString from = keyword.Spelling.In(other);
        const QString to = keyword.Spelling.In(language);
        if (!keyword.FirstOnly)
            text.replace(from, to);
        else if (const qsizetype start = text.indexOf(from); start >= 0)
            text.replace(start, from.size(), to);
    }
    setEditText(text);
}

void ComboBox::ItemChosen(int index)
{
    // The box already shows the item's caption, which is no value, so it is cleared. The handler
    // is not called until the user types something.
    if (lastItemIsCustom_ && index == count() - 1) {
        setCurrentIndex(-1);
        clearEditText();
        setFocus();
    } else {
        onChange_();
    }
}

void RadioButton::focusInEvent(QFocusEvent* event)
{
    // Must run first: Qt's own handling takes the Tab stop from the other buttons of the choice,
    // and the loop below gives it back.
    QRadioButton::focusInEvent(event);
    // The arrow keys still move within the choice.
    const QList<QAbstractButton*> choice =
        group() ? group()->buttons()
                : parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    for (QAbstractButton* button : choice) {
        if (dynamic_cast<RadioButton*>(button))
            button->setFocusPolicy(Qt::StrongFocus);
    }
}

void ComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);

    // The box's own list and a message box take the focus too, but the user comes back from them.
    const bool isLeft =
        event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
    if (isLeft && fallback_ && currentText().isEmpty()) {
        // setEditText does not count as typing, so the handler has to be called by hand.
        setEditText(fallback_());
        onChange_();
    }
}

void ScrollBar::keyPressEvent(QKeyEvent* event)
{
    // Qt inverts a scroll bar's controls, so that the wheel, Up, Down and the page keys move it as they
    // move through a text, and lets that turn Left and Right round on a horizontal bar as well.
    const bool isLeft = event->key() == Qt::Key_Left;
    if (orientation() != Qt::Horizontal || (!isLeft && event->key() != Qt::Key_Right)) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    // A right-to-left bar is drawn mirrored, with its lowest value on the right.
    const bool lowers = isLeft != isRightToLeft();
    triggerAction(lowers ? SliderSingleStepSub : SliderSingleStepAdd);
    event->accept();
}

void ScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    // A scroll bar seldom takes the focus, and the style draws none on it.
    PaintFocusFrame(*this);
}

FolderEdit::FolderEdit(QWidget* parent) : QLineEdit(parent)
{
    DropCharacters(*this, NotInFolders);
    SelectAllOnDoubleClick(*this);
}

} // namespace app

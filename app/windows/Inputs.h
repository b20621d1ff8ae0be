// Text boxes, and what may be typed into them.
#pragma once

#include "app/logic/Language.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <functional>
#include <span>
#include <vector>

namespace app {

inline constexpr QChar Backspace = u'\b';
inline constexpr QStringView NotInFolders = u"\"*<>?|";
inline constexpr QStringView NotInFileNames = u"\"*/:<>?\\|";

inline constexpr Text TextOrdnerWahl{"Wählen Sie einen Ordner, in dem die Dateien gespeichert werden.",
                                     "Choose a Folder for Output"};

/// Sees the box's events before the box does, and swallows those for which it answers true.
void Intercept(QWidget& box, std::function<bool(QEvent&)> handler);

/// Asks before every printable character and every Backspace whether the box is to get it.
void FilterTyping(QWidget& box, std::function<bool(QChar)> accepts);
void DropCharacters(QWidget& box, QStringView characters);
bool IsDigitOrBackspace(QChar typed);

void SelectAllOnDoubleClick(QLineEdit& box);

/// The information box that says that a box takes only numbers.
void ShowNumbersOnly(QWidget* owner, Language language);
/// Over a control that has the focus, the frame that the style draws around a focused control:
/// for those on which the style itself draws none.
void PaintFocusFrame(QWidget& control);

/// A word in a box's text that changes with the language.
struct Keyword {
    Text Spelling;
    bool FirstOnly = false;
};

/// A combo box whose value is its text; the items are only suggestions.
class ComboBox : public QComboBox {
public:
    explicit ComboBox(QWidget* parent);

    /// The text as the logic takes it.
    std::string Value() const;

    /// Leaves the text as it is.
    void SetItems(const QStringList& items);
    void SetItems(std::span<const Text> items, Language language);
    void TranslateText(std::span<const Keyword> keywords, Language language);

    /// Choosing the last item empties the box for typing.
    void LastItemIsCustom() { lastItemIsCustom_ = true; }
    /// What the box takes when the user leaves it empty.
    void SetFallback(std::function<QString()> fallback) { fallback_ = std::move(fallback); }
    /// Called when the user has typed, or has chosen an item.
    void OnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ItemChosen(int index);

    bool lastItemIsCustom_ = false;
    std::function<QString()> fallback_;
    std::function<void()> onChange_ = [] {};
};

/// A radio button that the Tab key stops at, as it stops at any other control. Qt would keep one stop
/// for all the buttons of a choice, the last one with the focus, so that Tab passes over the others.
class RadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

/// A scroll bar whose arrow keys move the thumb their way, and that shows when it has the focus.
class ScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

/// The box for the path of a folder to search.
class FolderEdit : public QLineEdit {
public:
    explicit FolderEdit(QWidget* parent);
};

} // namespace app

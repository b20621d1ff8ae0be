#pragma once

#include "app/windows/Form.h"
#include "app/windows/Layouts.h"

#include <QDialog>
#include <QLabel>

namespace app {

/// The design that the message, the overwrite question and the progress window share: a symbol, a
/// title, lines of text of which one names a file, and buttons. It centres itself on the main window.
class NoticeWindow : public QDialog, public Form {
protected:
    NoticeWindow(QWidget& mainWindow, Language language);

    /// `lines` go below `Label3`.
    void Arrange(const QString& symbol, std::initializer_list<LayoutItem> lines, QLayout* buttons);
    /// A button that ends `Ask` with the answer.
    QPushButton* AddAnswer(const QString& name, const Text& caption, int answer);
    /// Shows the path in `Label3`, shortened to the room that the other lines leave.
    void ShowPath(const QString& path, const QString& before = {}, const QString& after = {});
    /// Shows a text in `Label3` that the window grows for.
    void ShowSentence(const QString& sentence);
    /// Waits for the answer, which is 0 when the window is closed without a button.
    int Ask(QPushButton& focused);

    QLabel* Label1 = Add<QLabel>("Label1");
    QLabel* Label2 = Add<QLabel>("Label2");
    QLabel* Label3 = Add<QLabel>("Label3");
};

} // namespace app

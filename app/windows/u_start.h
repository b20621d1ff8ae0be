#pragma once

#include "app/windows/Form.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace app {

/// The splash window. Hidden after the start, it holds the choice of language for the whole run, and
/// closing it ends the program.
class Tstart : public QWidget, public Form {
public:
    /// Starts in German when the current folder holds a file named "de".
    Tstart();

    Language ChosenLanguage() const;
    /// Takes effect with the next `Tprog::sprachealles`.
    void ChooseLanguage(Language language);
    void Sprache(Language language) override;

    /// Shows the splash, and after a moment or a click the main window.
    void Introduce(QWidget& mainWindow);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Tick();

    QLabel* Image1 = Add<QLabel>("Image1");
    QLabel* en1 = Add<QLabel>("en1");
    QLabel* spr = Add<QLabel>("spr");
    QTimer* Timer1 = new QTimer(this);
    QWidget* mainWindow_ = nullptr;
    int ticks_ = 0;
};

} // namespace app

#pragma once

#include "app/logic/Language.h"

#include <QApplication>

namespace app {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    /// The one boundary for exceptions: what a handler throws is shown in a message box.
    bool notify(QObject* receiver, QEvent* event) override;
};

/// Sets the language of the dialogs and buttons that come with Qt.
void TranslateStandardDialogs(Language language);

} // namespace app

#pragma once

#include "app/logic/Language.h"

#include <QApplication>

#include <functional>

namespace app {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    /// The one boundary for exceptions: what a handler throws is shown in a message box.
    bool notify(QObject* receiver, QEvent* event) override;
};

/// The style sheet that `Application` gives every window.
extern const char* const Look;

/// Shows what the step throws as the boundary would, for a caller that has more to do.
void ReportingErrors(const std::function<void()>& step);

/// Sets the language of the dialogs and buttons that come with Qt.
void TranslateStandardDialogs(Language language);

} // namespace app

#pragma once

#include "app/logic/Messages.h"
#include "app/windows/NoticeWindow.h"

namespace app {

/// The message window.
class Tsm_meldung : public NoticeWindow {
public:
    Tsm_meldung(QWidget& mainWindow, Language language);

    /// Waits for the user. Heeding "OK for all" is up to the operation that shows the messages.
    MessageAnswer Show(MessageKind kind, const QString& value);

private:
    QLabel* Label4 = Add<QLabel>("Label4");
    QPushButton* OKalle;
    QPushButton* OK;
};

} // namespace app

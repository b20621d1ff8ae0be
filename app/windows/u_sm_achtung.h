#pragma once

#include "app/logic/Messages.h"
#include "app/windows/NoticeWindow.h"

namespace app {

/// The question whether to overwrite a file.
class Tsm_achtung : public NoticeWindow {
public:
    Tsm_achtung(QWidget& mainWindow, Language language);

    /// Closing the window without a button cancels: only an explicit yes may cost a file.
    OverwriteAnswer AskAbout(const QString& path);

private:
    QPushButton* Abbrechen = nullptr;
};

} // namespace app

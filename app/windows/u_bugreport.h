#pragma once

#include "app/windows/Form.h"

#include <QDialog>

namespace app {

/// Invites the user to report errors and wishes. There is one for each language, and it keeps it.
class ReportWindow : public QDialog, public Form {
protected:
    ReportWindow(QWidget& mainWindow, Language language, QSize leastSize);
};

class Tbugreport_de : public ReportWindow {
public:
    explicit Tbugreport_de(QWidget& mainWindow);
};

class Tbugreport_en : public ReportWindow {
public:
    explicit Tbugreport_en(QWidget& mainWindow);
};

} // namespace app

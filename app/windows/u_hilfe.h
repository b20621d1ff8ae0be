#pragma once

#include "app/logic/WebAddress.h"
#include "app/windows/Form.h"

#include <QDialog>
#include <QLabel>
#include <QTabWidget>

namespace app {

/// The introduction and the licence. There is one for each language, and it keeps it.
class HelpWindow : public QDialog, public Form {
public:
    void ShowHelp();
    void ShowLicence();

protected:
    HelpWindow(QWidget& mainWindow, Language language, QSize leastSize);

    /// The window can be dragged by its background and its picture.
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLayout* HelpPage();
    QLayout* LicencePage();
    QWidget* AddPage(const QString& name, const Text& title, QLayout* content);
    QLabel* AddHeading(const Text& text, double scale);
    QLabel* AddParagraphs(const Text& text);
    QLayout* LinkRow(const Text& purpose, WebPage page);
    void StepPage(int step);

    QTabWidget* pc = Add<QTabWidget>("pc");
    QWidget* pc_hilfe = AddPage("pc_hilfe", {"Hilfe", "Help"}, HelpPage());
    QWidget* pc_lizenz = AddPage("pc_lizenz", {"Lizenz", "Licence"}, LicencePage());
};

class Thilfe : public HelpWindow {
public:
    explicit Thilfe(QWidget& mainWindow);
};

class Thilfe_en : public HelpWindow {
public:
    explicit Thilfe_en(QWidget& mainWindow);
};

} // namespace app

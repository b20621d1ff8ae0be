/*
 * Sets up the Qt application with its look and catches errors before they end the program. An
 * exception from an event handler surfaces in notify(), is shown in a message box, and the event
 * loop goes on. ReportingErrors() gives a single step the same treatment. The translation of Qt's
 * own texts can be switched while the program runs.
 */
#include "app/windows/Application.h"

#include "app/windows/Form.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

namespace app {

// All colours come from the palette, so that a dark theme stays readable.
const char* const Look = R"(
    QGroupBox { background: palette(base); border: 1px solid palette(mid); border-radius: 6px;
                margin-top: 1.6em; padding: 2px; font-weight: bold; }
    QGroupBox::title { subcontrol-origin: margin; left: 2px; top: 3px; }
    QPushButton { padding: 5px 12px; min-width: 56px; }
    #qulist::item { padding: 2px 4px; }
    #qulist QHeaderView::section { padding: 3px 4px; }
    /* A padded title takes the section's whole width, and a right-aligned one runs under the sort
       arrow, unless the arrow has a rule of its own. Then every section keeps the arrow's room
       beside its title, so that no title moves when the order changes. */
    #qulist QHeaderView::up-arrow, #qulist QHeaderView::down-arrow { width: 12px; }
    QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }
    QMessageBox { messagebox-information-icon: url(:/information.png);
                  messagebox-warning-icon: url(:/warning.png);
                  messagebox-critical-icon: url(:/warning.png); }
)";

namespace {

void ShowError(const std::exception& error)
{
    // Without an active window the parent is null, and the box stands alone.
    QMessageBox box(QMessageBox::Critical, ApplicationTitle, QString::fromUtf8(error.what()), QMessageBox::Ok,
                    QApplication::activeWindow());
    // A message may contain characters, for instance from a file name, that Qt would otherwise
    // take for markup.
    box.setTextFormat(Qt::PlainText);
    box.setEnabled(true);
    box.exec();
}

} // namespace

// Qt keeps the reference to argc, so argc and argv have to outlive the application object.
Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName("skalora");
    // Reads back the name set in the line before, so the order matters.
    setDesktopFileName(applicationName());
    setStyleSheet(Look);
    setWindowIcon(QIcon(":/skalora.png"));
    // The program ends with the splash window, which is hidden most of the time.
    setQuitOnLastWindowClosed(false);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Qt does not support exceptions that pass through its event loop, so they have to stop here.
    // Only those derived from std::exception are caught.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowError(error);
        return true;
    }
}

void ReportingErrors(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

void TranslateStandardDialogs(Language language)
{
    const QString name = "german";
    // The translator is found again by its name among the application's children, so repeated
    // calls for German do not install a second one.
    auto* german = qApp->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly);
    if (language == Language::English) {
        // The destructor also takes the translator out of the application, and deleting null does
        // nothing when German was not in use.
        delete german;
    } else if (!german) {
        german = new QTranslator(qApp);
        german->setObjectName(name);
        if (german->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(german);
    }
}

} // namespace app

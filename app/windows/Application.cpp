#include "app/windows/Application.h"

#include "app/windows/Form.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

namespace app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName("skalora");
    setWindowIcon(QIcon(":/skalora.png"));
    // The program ends with the splash window, which is hidden most of the time.
    setQuitOnLastWindowClosed(false);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        QMessageBox box(QMessageBox::Critical, ApplicationTitle, QString::fromUtf8(error.what()),
                        QMessageBox::Ok, activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.setEnabled(true);
        box.exec();
        return true;
    }
}

void TranslateStandardDialogs(Language language)
{
    const QString name = "german";
    auto* german = qApp->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly);
    if (language == Language::English) {
        delete german;
    } else if (!german) {
        german = new QTranslator(qApp);
        german->setObjectName(name);
        if (german->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(german);
    }
}

} // namespace app

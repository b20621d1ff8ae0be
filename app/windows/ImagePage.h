#pragma once

#include "app/logic/Intake.h"
#include "app/windows/FileList.h"
#include "app/windows/Form.h"
#include "app/windows/Inputs.h"

#include <QLabel>

namespace app {

class Tprog;

/// The main window's first page, `ts_bilder`: the image list, and the ways to fill it.
class ImagePage : public QWidget, public Form, private IntakeDialogs {
public:
    ImagePage(Tprog& mainWindow, Language language);

    void Sprache(Language language) override;

    FileList& List() { return *qulist; }
    Intake StartIntake();

    /// Lets the user choose images.
    void m_datei_openClick();
    /// Lets the user choose a folder, and searches it.
    void OrdnerWahlClick();

private:
    void Arrange();
    void SetUpList();
    void SearchTypedFolder();
    void ShowCount();

    MessageAnswer ShowMessage(MessageKind kind, const std::filesystem::path& path) override;
    void WithProgress(const std::function<void()>& work) override;
    bool ShowProgress(const IntakeProgress& progress) override;

    Tprog& mainWindow_;
    QString lastOpenedFolder_;

    Panel* Panel1 = Add<Panel>("Panel1");
    Panel* Panel2 = Add<Panel>("Panel2");
    Panel* Panel5 = Add<Panel>("Panel5");
    FolderEdit* inp_ordner = Add<FolderEdit>("inp_ordner");
    FileList* qulist = Add<FileList>("qulist");
    QLabel* la_bilderanzahl = Add<QLabel>("la_bilderanzahl");
};

} // namespace app

#pragma once

#include "app/logic/ShellRegistration.h"
#include "app/windows/Form.h"
#include "app/windows/Links.h"

#include <QDialog>
#include <QLineEdit>

namespace app {

/// Connects the program with the file manager, and shows which connections are active.
class Teinstshortcuts : public QDialog, public Form {
public:
    Teinstshortcuts(QWidget& mainWindow, Language language);

    void Sprache(Language language) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    using Command = std::function<void()>;

    QWidget* ConfigurationGroup();
    QWidget* SendToGroup();
    QWidget* FolderGroup();
    QWidget* FileGroup();
    QLayout* AdministratorSection();
    QLayout* Status(QLabel* status);
    /// The buttons are called `name` followed by "An" (on) and by "Aus" (off).
    QLayout* WithButtons(QLayout* state, const QString& name, const Command& add, const Command& remove);

    /// The command that calls a method of ShellRegistration and tells the desktop.
    Command Changing(std::function<void(ShellRegistration&)> change) const;
    void CheckShortCuts();
    void SetStatusLabel(QLabel& label, bool active);
    void AlsAdminStartenClick();

    QLabel* ver_konfig = Add<QLabel>("ver_konfig");
    QLabel* ver_sendenan = Add<QLabel>("ver_sendenan");
    QLabel* ver_ordner = Add<QLabel>("ver_ordner");
    QLabel* ver_alledateien = Add<QLabel>("ver_alledateien");
    QLineEdit* beldateien = Add<QLineEdit>("beldateien"); ///< The list of extensions.
    QLabel* Label6 =
        Add<QLabel>("Label6", {"Das Programm muss für diese Änderungen als Administrator ausgeführt werden.",
                               "The Program must be executed as an Administrator to apply this functions."});
    QLabel* Label9 = Add<QLabel>("Label9");
    LinkLabel* Label70 = Add<LinkLabel>("Label70");
    QPushButton* AlsAdminStarten =
        AddButton("AlsAdminStarten", {"Programm als Admin neu starten", "Restart Program as Admin"},
                  [this] { AlsAdminStartenClick(); });
};

} // namespace app

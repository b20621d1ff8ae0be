#include "app/windows/u_einstshortcuts.h"

#include "app/logic/FileSearch.h"
#include "app/logic/Unicode.h"
#include "app/windows/Layouts.h"
#include "app/windows/Placement.h"
#include "app/windows/ShellCommands.h"
#include "platform/base/ProgramFile.h"
#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/FileAssociations.h"
#include "platform/desktop/u_AdminFunc.h"

#include <QGroupBox>
#include <QMessageBox>

namespace fs = std::filesystem;

namespace app {
namespace {

constexpr QSize WindowSize(409, 526);
constexpr std::string_view SendToName = "HVN Skalora";

constexpr Text Active{"Aktiv", "Activated"};
constexpr Text Inactive{"Nicht aktiv", "Not activated"};
constexpr Text IsAdministrator{"Das Programm wird gerade als Administrator ausgeführt.",
                               "The Program is running as an Administrator."};
constexpr Text IsNoAdministrator{"Das Programm wird gerade nicht als Administrator ausgeführt.",
                                 "The Program is not running as an Administrator."};
constexpr Text RestartFailed{"Das Programm konnte nicht als Administrator gestartet werden.",
                             "The Program could not be started as an Administrator."};

void ShowInGreenOrRed(QLabel& label, bool green, const QString& text)
{
    constexpr QColor Green(0, 128, 0);
    constexpr QColor Red(208, 0, 0);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, green ? Green : Red);
    label.setPalette(palette);
    label.setText(text);
}

/// For a connection with a status label, which tells the user when nothing has changed.
std::function<void()> FailingSilently(std::function<void()> command)
{
    return [command = std::move(command)] {
        try {
            command();
        } catch (const fs::filesystem_error&) { // NOLINT(bugprone-empty-catch)
        }
    };
}

/// Keys that cannot be read count as missing.
std::optional<platform::KeyStore> ReadableKeys()
{
    try {
        return platform::OpenAssociations();
    } catch (const fs::filesystem_error&) {
        return std::nullopt;
    }
}

} // namespace

Teinstshortcuts::Teinstshortcuts(QWidget& mainWindow, Language language)
    : QDialog(&mainWindow), Form(*this, language)
{
    setObjectName("einstshortcuts");
    SetTitle({"Verknüpfungen", "Shortcuts"});
    KeepOnTop(*this);
    for (QLabel* label : {ver_konfig, ver_sendenan, ver_ordner, ver_alledateien, Label9})
        Emphasize(*label);

    auto* ok = AddOkButton("OK");
    ok->setDefault(true);
    SetFixedContent(*this,
                    Column({ConfigurationGroup(), SendToGroup(), FolderGroup(), FileGroup(),
                            AdministratorSection(), Row({AlsAdminStarten, Stretch(), ok})}),
                    WindowSize);
    ok->setFocus();
    Teinstshortcuts::Sprache(language);
    CenterOnScreen(*this);
}

void Teinstshortcuts::Sprache(Language language)
{
    Form::Sprache(language);
    Label70->setText(ShownAddress(WebPage::Shortcuts, language));
    CheckShortCuts();

    const bool isAdministrator = platform::IsUserAnAdminCompat();
    ShowInGreenOrRed(*Label9, isAdministrator,
                     Translated(isAdministrator ? IsAdministrator : IsNoAdministrator));
    AlsAdminStarten->setEnabled(!isAdministrator);
}

void Teinstshortcuts::showEvent(QShowEvent* event)
{
    CheckShortCuts();
    QDialog::showEvent(event);
}

QWidget* Teinstshortcuts::ConfigurationGroup()
{
    auto* group = Add<QGroupBox>(
        "gb1", {"Verknüpfung mit Konfigurationsdateien (*.vqx)", "Shortcut to Configuration Files (*.vqx)"});
    auto* purpose = Add<QLabel>(
        "Label1", {"Verknüpfung dieses Programms mit Konfigurationsdateien (Dateiendung: .vqx)",
                   "Shortcut of this Application with Configuration Files (File Extension: .vqx)"});
    const Command add = FailingSilently(Changing(&ShellRegistration::RegisterConfigurationType));
    const Command remove = FailingSilently(Changing(&ShellRegistration::RemoveConfigurationType));
    group->setLayout(Column({purpose, WithButtons(Status(ver_konfig), "Konfig", add, remove)}));
    return group;
}

QWidget* Teinstshortcuts::SendToGroup()
{
    auto* group = Add<QGroupBox>("gb2", {"Senden an", "Send to"});
    auto* purpose =
        Add<QLabel>("Label7", {R"(Anzeige dieses Programms im "Senden an" - Explorer Kontextmenü)",
                               R"(Show this Application in the Explorer Context Menu "Send to")"});
    const Command add =
        FailingSilently([] { platform::CreateShellLink(SendToName, platform::ProgramFile()); });
    const Command remove = FailingSilently([] { fs::remove(platform::SendToLink(SendToName)); });
    group->setLayout(Column({purpose, WithButtons(Status(ver_sendenan), "SendenAn", add, remove)}));
    return group;
}

QWidget* Teinstshortcuts::FolderGroup()
{
    auto* group = Add<QGroupBox>("gb3", {"Verknüpfung mit Ordnern", "Shortcut with Folders"});
    auto* purpose = Add<QLabel>("Label4", {"Anzeige dieses Programms im Explorer Kontextmenü von Ordnern",
                                           "Show this Application in the Explorer Context Menu of Folders"});
    const Command add = FailingSilently(Changing([](auto& shell) { shell.RegisterVerb(Folders); }));
    const Command remove = FailingSilently(Changing([](auto& shell) { shell.RemoveVerb(Folders); }));
    group->setLayout(Column({purpose, WithButtons(Status(ver_ordner), "Ordner", add, remove)}));
    return group;
}

QWidget* Teinstshortcuts::FileGroup()
{
    auto* forAll =
        Add<QLabel>("Label10", {"Anzeige dieses Programms im Explorer Kontextmenü aller Dateien",
                                "Show this Application in the Explorer Context Menu of all Files"});
    const Command addAll = Changing([](auto& shell) { shell.RegisterVerb(AllFiles); });
    const Command removeAll = Changing([](auto& shell) { shell.RemoveVerb(AllFiles); });

    auto* forListed =
        Add<QLabel>("Label3", {"Anzeige dieses Programms im Explorer Kontextmenü dieser Dateien:",
                               "Show this Application in the Explorer Context Menu of these Files:"});
    beldateien->setText("jpg,bmp,png");
    const auto list = [this] { return ToBytes(beldateien->text()); };
    const Command addListed = Changing([list](auto& shell) { shell.RegisterVerbForExtensions(list()); });
    const Command removeListed = Changing([list](auto& shell) { shell.RemoveVerbForExtensions(list()); });

    auto* group = Add<QGroupBox>("gb4", {"Verknüpfung mit Dateien", "Shortcut with Files"});
    group->setLayout(
        Column({forAll, WithButtons(Status(ver_alledateien), "AlleDateien", addAll, removeAll), forListed,
                WithButtons(Row({beldateien}), "BeliebigeDateien", addListed, removeListed)}));
    return group;
}

QLayout* Teinstshortcuts::AdministratorSection()
{
    Label70->BrowseToCaption(LinkContext::Report);
    return Column(
        {Label6, Label9,
         Add<QLabel>("Label12",
                     {"Hilfe und weitere Informationen zu Verknüpfungen und Administratorrechten auf:",
                      "Help and more Information regarding Shortcuts and Administrator Rights on:"}),
         Label70});
}

QLayout* Teinstshortcuts::Status(QLabel* status)
{
    return Row({new QLabel("Status:", this), status, Stretch()});
}

QLayout* Teinstshortcuts::WithButtons(QLayout* state, const QString& name, const Command& add,
                                      const Command& remove)
{
    const auto button = [this](const QString& buttonName, const Text& caption, const Command& command) {
        return AddButton(buttonName, caption, [this, command] {
            command();
            CheckShortCuts();
        });
    };
    return Row({state, button(name + "An", {"Verknüpfen", "Register"}, add),
                button(name + "Aus", {"Entfernen", "Remove"}, remove)});
}

Teinstshortcuts::Command Teinstshortcuts::Changing(std::function<void(ShellRegistration&)> change) const
{
    return [this, change = std::move(change)] {
        ChangeAssociations([&](platform::KeyStore& keys) {
            ShellRegistration shell(keys, platform::ProgramFile(), CurrentLanguage());
            change(shell);
        });
    };
}

void Teinstshortcuts::CheckShortCuts()
{
    std::optional<platform::KeyStore> keys = ReadableKeys();
    std::optional<ShellRegistration> shell;
    if (keys)
        shell.emplace(*keys, platform::ProgramFile(), CurrentLanguage());

    // Users register for themselves, so as a rule they need no further rights.
    Label6->setVisible(!MayCreateFilesIn(platform::DataFolder()));
    SetStatusLabel(*ver_konfig, shell && shell->HasConfigurationType());
    SetStatusLabel(*ver_sendenan, FileExists(platform::SendToLink(SendToName)));
    SetStatusLabel(*ver_ordner, shell && shell->HasVerb(Folders));
    SetStatusLabel(*ver_alledateien, shell && shell->HasVerb(AllFiles));
}

void Teinstshortcuts::SetStatusLabel(QLabel& label, bool active)
{
    ShowInGreenOrRed(label, active, Translated(active ? Active : Inactive));
}

void Teinstshortcuts::AlsAdminStartenClick()
{
    AlsAdminStarten->setEnabled(false);
    platform::RestartAsAdministrator(
        platform::ProgramFile(), *this, [this](platform::RestartOutcome outcome) {
            AlsAdminStarten->setEnabled(true);
            if (outcome == platform::RestartOutcome::Started)
                parentWidget()->close();
            else if (outcome == platform::RestartOutcome::Failed)
                QMessageBox::warning(this, ApplicationTitle, Translated(RestartFailed));
        });
}

} // namespace app

#include "app/windows/ShellCommands.h"

#include "app/logic/ConfigurationFile.h"
#include "app/logic/FolderFilter.h"
#include "app/logic/ShellRegistration.h"
#include "app/windows/Form.h"
#include "platform/base/ProgramFile.h"
#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/FileAssociations.h"

#include <QMessageBox>

namespace fs = std::filesystem;

namespace app {
namespace {

constexpr Text TypeName{"Skalora Konfiguration", "Pictavo Configuration"};
constexpr Text LinkName{"Skalora", "Pictavo"};

constexpr Text Registered{"Dateiendung konnte erfolgreich registriert werden.",
                          "File Extension was successfully registered."};
constexpr Text Unregistered{
    "Die Registrierung der Dateiendung konnte erfolgreich\r\nrückgängig gemacht werden.",
    "The registration of the File Extension was successfully reversed."};
constexpr Text LinkCreated{"Eintrag wurde erfolgreich erstellt.", "Item was created successfully."};
constexpr Text LinkNotCreated{"Eintrag konnte nicht erstellt werden.", "Item could not be created."};
constexpr Text LinkRemoved{"Eintrag wurde erfolgreich entfernt.", "Item was removed successfully."};

void Tell(QWidget& owner, const Text& message, Language language)
{
    QMessageBox::information(&owner, ApplicationTitle, message.In(language));
}

} // namespace

void ChangeAssociations(const std::function<void(platform::KeyStore&)>& change)
{
    platform::KeyStore keys = platform::OpenAssociations();
    change(keys);
    platform::PublishAssociations(keys, FolderFilter().Extensions);
}

void m_einst_verkn_jaClick(QWidget& owner, Language language)
{
    const std::string name = TypeName.In(language).toStdString();
    ChangeAssociations([&](platform::KeyStore& keys) {
        RegisterFileExtension(keys, ConfigurationExtension, name, name, platform::ProgramFile());
    });
    Tell(owner, Registered, language);
}

void m_einst_verkn_neinClick(QWidget& owner, Language language)
{
    bool removed = false;
    ChangeAssociations(
        [&](platform::KeyStore& keys) { removed = UnregisterFileExtension(keys, ConfigurationExtension); });
    if (removed)
        Tell(owner, Unregistered, language);
}

void m_einst_sendenan_anClick(QWidget& owner, Language language)
{
    try {
        platform::CreateShellLink(LinkName.In(language).toStdString(), platform::ProgramFile());
        Tell(owner, LinkCreated, language);
    } catch (const fs::filesystem_error&) {
        Tell(owner, LinkNotCreated, language);
    }
}

void m_einst_sendenan_ausClick(QWidget& owner, Language language)
{
    for (const char* name : {LinkName.German, LinkName.English})
        if (fs::remove(platform::SendToLink(name)))
            Tell(owner, LinkRemoved, language);
}

} // namespace app

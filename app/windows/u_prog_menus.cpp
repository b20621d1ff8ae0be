/*
 * Builds the main window's menu bar and gives access to its entries by object name. AddMenus runs
 * one method for each top-level menu or pair of menus, and AddSettingsMenu passes its own menu on
 * to two helpers for the submenus. An entry gets its handler either at once through OnTriggered or
 * later by name through OnItem, which finds the action with Item and then takes the same path.
 * Both ways the handler runs inside ReportingErrors. An entry can only be looked up once the
 * method that adds it has run.
 */
#include "app/windows/u_prog.h"

#include "app/windows/Application.h"
#include "app/windows/Placement.h"
#include "app/windows/ShellCommands.h"
#include "platform/base/Checked.h"

#include <QActionGroup>

namespace app {
namespace {

// Shared by the entry in the file menu, which uses both languages, and the German help menu, which
// takes the German half alone.
constexpr Text ReportBug{"Fehler oder Verbesserung melden..", "Report Bug or Improvement.."};

// The item is sender and context at once, so the connection ends with the item. Connecting adds to
// what is there: a second handler for the same item runs as well and does not replace the first.
void OnTriggered(QAction* item, std::function<void()> handler)
{
    // A failure is shown here, since thrown on it would unwind through Qt's own frames, which do
    // not clean up behind it.
    QObject::connect(item, &QAction::triggered, item,
                     [handler = std::move(handler)] { ReportingErrors(handler); });
}

template <class Entry>
Entry& Named(const QMenuBar& bar, const QString& name)
{
    // The search goes through all levels below the bar, so entries in submenus are found too.
    // Names therefore have to be unique among entries of one type in the whole bar, not just
    // within one menu.
    auto* entry = bar.findChild<Entry*>(name);
    platform::Require(entry != nullptr, "the menu has an entry of that name");
    return *entry;
}

} // namespace

void Tprog::AddMenus()
{
    AddFileMenu();
    AddSettingsMenu();
    AddConfigurationMenu();
    AddHelpMenus();
}

void Tprog::AddFileMenu()
{
    QMenu* file = AddMenu(menu, "m_datei", {"Datei", "File"});
    // The handlers capture the window and reach for its parts only when the entry is chosen, so
    // building the menu does not touch those parts.
    OnTriggered(AddItem(file, "m_datei_open", {"Bilder öffnen", "Open Images"}, Qt::CTRL | Qt::Key_O),
                [this] { ts_bilder->m_datei_openClick(); });
    OnTriggered(AddItem(file, "m_datei_ordner", {"Ordner mit Bildern öffnen..", "Open Folder with Images.."}),
                [this] { ts_bilder->OrdnerWahlClick(); });
    file->addSeparator();
    OnTriggered(AddItem(file, "m_datei_delmark",
                        {"Markierte Bilder aus Bilderliste löschen", "Delete selected Images from List"}),
                [this] { ts_bilder->List().RemoveSelected(); });
    OnTriggered(AddItem(file, "m_datei_delall", {"Ganze Bilderliste löschen", "Delete all Images from List"}),
                [this] { ts_bilder->List().RemoveAll(); });
    file->addSeparator();
    OnTriggered(AddItem(file, "m_datei_konvert", {"Konvertieren und Speichern", "Convert and Save"},
                        Qt::CTRL | Qt::Key_S),
                [this] { ConvertAndSave(); });
    OnTriggered(AddItem(file, "m_datei_dateiumb", {"Dateien nur umbenennen..", "Only rename Files.."}),
                [this] { ShowInFront(*renaming_); });
    file->addSeparator();
    AddItem(file, "m_bug", ReportBug);
    OnTriggered(AddItem(file, "m_datei_beenden", {"Beenden", "Close"}), [this] { close(); });
}

void Tprog::AddSettingsMenu()
{
    QMenu* settings = AddMenu(menu, "m_einst", {"Einstellungen", "Settings"});
    OnTriggered(AddItem(settings, "m_einst_ausgabe", {"Optionen..", "Options.."}), [this] { ShowOptions(); });
    // Since exec runs the dialog modally, this handler returns only after the dialog has been
    // closed.
    OnTriggered(
        AddItem(settings, "m_einst_filter", {"Filter für Ordnersuche..", "Filter for Search in Folder.."}),
        [this] { filter_->exec(); });
    OnTriggered(AddItem(settings, "m_einstshortcuts",
                        {"Verknüpfungen mit Dateien und Ordnern..", "Shortcuts with Files and Folders.."}),
                [this] { ShowInFront(*shortcuts_); });

    AddHiddenShellMenus(settings);
    settings->addSeparator();
    AddLanguageMenu(settings);
}

/// They stay hidden because the window behind `m_einstshortcuts` offers the same.
void Tprog::AddHiddenShellMenus(QMenu* settings)
{
    QMenu* fileType = AddMenu(settings, "m_einst_verkn",
                              {"Verknüpfung mit Konfigurationsdateien", "Register File Extension"});
    AddItem(fileType, "m_einst_verkn_ja",
            {"Konfigurationsdateien (*.vqx) mit diesem Programm verknüpfen",
             "Link Configuration Files (*.vqx) with this Application"});
    AddItem(fileType, "m_einst_verkn_nein",
            {"Verknüpfung mit Konfigurationsdateien (*.vqx) aufheben", "Unregister File Extension (*.vqx)"});
    QMenu* sendTo =
        AddMenu(settings, "m_einst_sendenan",
                {R"(Kontextmenü "Senden an" im Explorer)", R"(Context Menu "Send To" in Explorer)"});
    AddItem(sendTo, "m_einst_sendenan_an",
            {"Diese Anwendung zum Kontextmenü hinzufügen", "Add this Application to Context Menu"});
    AddItem(sendTo, "m_einst_sendenan_aus",
            {"Diese Anwendung vom Kontextmenü entfernen", "Remove this Application from Context Menu"});
    // Binding by name needs the entries to exist, so these calls come after the AddItem calls
    // above. The language is asked for at the click, so a change made since the menu was built
    // counts.
    OnItem("m_einst_verkn_ja", [this] { m_einst_verkn_jaClick(*this, CurrentLanguage()); });
    OnItem("m_einst_verkn_nein", [this] { m_einst_verkn_neinClick(*this, CurrentLanguage()); });
    OnItem("m_einst_sendenan_an", [this] { m_einst_sendenan_anClick(*this, CurrentLanguage()); });
    OnItem("m_einst_sendenan_aus", [this] { m_einst_sendenan_ausClick(*this, CurrentLanguage()); });
    // Only the submenu's own entry in the settings menu is hidden. The actions inside stay in the
    // tree, where Item can still find them.
    fileType->menuAction()->setVisible(false);
    sendTo->menuAction()->setVisible(false);
}

void Tprog::AddLanguageMenu(QMenu* settings)
{
    QMenu* languages = AddMenu(settings, "m_einst_sprache", {"Sprache", "Language"});
    // A QActionGroup is exclusive by default, so checking one language unchecks the other. Its
    // parent is the submenu, which deletes the group along with itself.
    auto* choice = new QActionGroup(languages);
    // The lambda may capture locals by reference, because it is used only until this method
    // returns. The handler inside it lives longer and so copies the language.
    const auto offer = [&](const QString& name, const char* caption, Language language) {
        QAction* item = choice->addAction(AddItem(languages, name, {caption}));
        item->setCheckable(true);
        // The triggered signal comes from a choice by the user, not from setChecked. Code can
        // therefore tick the current language without starting a language change.
        OnTriggered(item, [this, language] {
            // The choice goes into start_ first, so that it is already made when sprachealles
            // runs.
            start_.ChooseLanguage(language);
            sprachealles();
        });
    };
    offer("m_einst_sprache_deutsch", "Deutsch", Language::German);
    offer("m_einst_sprache_english", "English", Language::English);
}

void Tprog::AddConfigurationMenu()
{
    QMenu* configuration = AddMenu(menu, "m_konfig", {"Konfiguration", "Configuration"});
    AddItem(configuration, "m_konfig_save",
            {"Aktuelle Konfiguration speichern", "Save current Configuration"});
    AddItem(configuration, "m_konfig_save_start",
            {"Aktuelle Konfiguration als Startkonfiguration speichern (auto.vqx)",
             "Save current Configuration as Start Configuration (auto.vqx)"});
    AddItem(configuration, "m_konfig_load", {"Konfiguration laden", "Load Configuration"},
            Qt::CTRL | Qt::Key_K);
    // Separators are actions as well. With an object name this one can be found through Item like
    // an ordinary entry.
    configuration->addSeparator()->setObjectName("N16");

    QMenu* autosave = AddMenu(configuration, "m_konfig_autosave",
                              {"Konfiguration beim Beenden speichern", "Auto Save Settings on Exit"});
    // These two share no QActionGroup here, unlike the languages, so setting one leaves the other
    // as it is.
    AddItem(autosave, "m_konfig_autosave_nie", {"Nicht speichern", "Never"})->setCheckable(true);
    AddItem(autosave, "m_konfig_autosave_alles", {"Alles speichern", "Save all"})->setCheckable(true);
    // Not saving is the state to begin with. As setChecked does not emit triggered, no handler
    // bound through OnTriggered runs because of it.
    Item("m_konfig_autosave_nie").setChecked(true);
    configuration->addSeparator()->setObjectName("N10");

    AddItem(configuration, "m_konfig_standard", {"Alle Einstellungen zurücksetzen", "Reset all Settings"},
            Qt::Key_F2);
    AddItem(configuration, "m_konfig_start",
            {"Startkonfiguration (auto.vqx) laden wenn vorhanden",
             "Load Start Configuration (auto.vqx) if possible"},
            Qt::Key_F3);
}

// Each of the two menus holds the captions of a single language, and both give F1 to their first
// entry. Qt triggers neither of two active actions with the same shortcut, so F1 works only while
// one of these menus is hidden or disabled.
void Tprog::AddHelpMenus()
{
    QMenu* german = AddMenu(menu, "m_info_de", {"Hilfe und Info"});
    AddItem(german, "m_info_de_hilfe", {"Hilfe und Einführung"}, Qt::Key_F1);
    AddItem(german, "m_bug_de", {ReportBug.German});
    AddItem(german, "m_info_de_lizenz", {"Lizenz"});

    QMenu* english = AddMenu(menu, "m_info_en", {"Help and Information"});
    AddItem(english, "m_info_en_intro", {"Help and Introduction"}, Qt::Key_F1);
    AddItem(english, "m_bug_en", {"Report Bug or Improvement"});
    AddItem(english, "m_info_en_licence", {"Licence"});
}

QMenu& Tprog::Menu(const QString& name) const
{
    return Named<QMenu>(*menu, name);
}

// Hands out a changeable action although the method is const, because the window only holds a
// pointer to the menu bar. The name must belong to an entry already added; anything else fails the
// requirement in Named.
QAction& Tprog::Item(const QString& name) const
{
    return Named<QAction>(*menu, name);
}

void Tprog::OnItem(const QString& name, std::function<void()> handler) const
{
    OnTriggered(&Item(name), std::move(handler));
}

} // namespace app

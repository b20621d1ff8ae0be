// The main window's configuration menu.
#include "app/windows/u_prog.h"

#include "app/logic/FileSearch.h"
#include "app/logic/Paths.h"
#include "app/logic/Unicode.h"
#include "app/windows/FormValues.h"

#include <QFileDialog>

namespace fs = std::filesystem;

namespace app {
namespace {

constexpr std::string_view MainPlacement = "SP";
constexpr std::string_view RenamingPlacement = "SD";
constexpr std::string_view Autosave = "AS";

// Each key in the AS section with the menu item whose check mark it stores.
constexpr std::pair<const char*, const char*> AutosaveChoices[] = {
    {"N", "m_konfig_autosave_nie"},
    {"A", "m_konfig_autosave_alles"},
};

/// A file's entry may be twice as wide as the link label, and this much more.
constexpr int SpareCaptionWidth = 30;

constexpr Text FileFilter{"Skalora Konfiguration (*.vqx)", "Skalora Configuration (*.vqx)"};
constexpr Text ProposedName{"Konfiguration.vqx", "Configuration.vqx"};
constexpr Text NotWrittenOver{
    "Die Konfiguration kann nicht in „%1“ gespeichert werden: Diese Datei ist keine Konfiguration (%2). "
    "Sie bleibt, wie sie ist.",
    "The configuration cannot be saved in \"%1\": that file is not a configuration (%2). It is left as it "
    "is."};
constexpr Text NotReadAgain{
    "Die Konfiguration kann nicht in „%1“ gespeichert werden: Sie wäre %2 und könnte nicht wieder gelesen "
    "werden. Es wurde nichts geschrieben.",
    "The configuration cannot be saved in \"%1\": it would be %2, and could not be read again. Nothing has "
    "been written."};

/// What "Reset all Settings" loads. Every other control keeps its value.
constexpr std::string_view Defaults = R"(
    [PBED]
        inp_ordner=
    [PBRB]
        act_size640x480=1
        out_newimage=1
    [PBCH]
        act_sizeprop=1
    [PBCB]
        act_sizebenutzer_x=640
        act_sizebenutzer_y=480
        out_ordner=<beibehalten>
        out_name=%name%-1
        out_format=<beibehalten>
    [PFCH]
        inp_uv=1
    [PFRB]
        alle=1
    [DUED]
        quordner=
        suchenalt=
        suchenneu=
    [DUCH]
        uv=1
        suchenersetzen=0
    [DUCB]
        maske=%name%1
        numstart=1
    [DFRB]
        alle=1
    [DFED]
        filter=jpg,bmp,txt
    [OPCH]
        act_sizehochquerformat=1
        act_sizebigger=1
        act_sizekleiner=1
        progressivaktiv=1
    [OPCB]
        act_sizemethode=Bikubisch
        out_quality=80
    [OPSB]
        ScrollBar1=80
    [AS]
        N=1
        A=0
)";

/// A file that the reader refuses may hold what the user made with another program, or be no
/// configuration at all: starting it afresh would lose that. So it is left as a file that cannot be
/// written would be, and the save fails.
ConfigurationFile LoadForUpdate(const fs::path& path, Language language)
{
    try {
        return ConfigurationFile::Load(path);
    } catch (const ENoConfiguration& error) {
        // Both values go into one call of arg, which replaces %1 and %2 together. With two calls
        // in a row, a %2 inside the path would be taken for a placeholder.
        throw std::runtime_error(NotWrittenOver.In(language)
                                     .arg(ToQString(path.native()), error.Reason().In(language))
                                     .toStdString());
    }
}

void SaveReadably(const ConfigurationFile& file, const fs::path& path, Language language)
{
    try {
        file.Save(path);
    } catch (const ENoConfiguration& error) {
        throw std::runtime_error(NotReadAgain.In(language)
                                     .arg(ToQString(path.native()), error.Reason().In(language))
                                     .toStdString());
    }
}

std::optional<fs::path> ChooseFile(QFileDialog& dialog, Language language)
{
    dialog.setNameFilter(FileFilter.In(language));
    // value(0) gives an empty string for an empty list, so front() below is reached only when
    // there is a file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().value(0).isEmpty())
        return std::nullopt;
    return ToPath(dialog.selectedFiles().front());
}

} // namespace

void Tprog::SetUpConfigurationMenu()
{
    OnItem("m_konfig_save", [this] { KonfigurationSpeichernDialog(); });
    OnItem("m_konfig_save_start", [this] { m_konfig_save_startClick(); });
    OnItem("m_konfig_load", [this] { KonfigurationLadenDialog(); });
    OnItem("m_konfig_standard", [this] { KonfigurationLadenStandard(); });
    OnItem("m_konfig_start", [this] { m_konfig_startClick(); });
    // Not a group of actions: a configuration can check both, or neither.
    for (const auto& choice : AutosaveChoices) {
        // The array has static storage, so the captured reference stays valid as long as the menu.
        // Choosing an entry checks it and unchecks the other, and choosing the checked one again
        // leaves it checked.
        OnItem(choice.second, [this, &choice] {
            for (const auto& other : AutosaveChoices)
                Item(other.second).setChecked(&other == &choice);
        });
    }

    // Menus hide tooltips by default, but the file entries need them, because their captions may
    // be shortened.
    Menu("m_konfig").setToolTipsVisible(true);
    Item("m_konfig_start").setToolTip(ToQString(StartConfiguration().native()));
    for (const fs::path& file : FindFilesRecursive(programFolder_, {ConfigurationExtension}, false))
        KonfigurationAddMenu(file);
}

std::vector<std::pair<const Form*, std::string_view>> Tprog::ConfiguredWindows() const
{
    // The letters are the first half of a section's name: with OP, the check boxes are found in
    // OPCH, the combo boxes in OPCB and the scroll bar in OPSB. Changing them would cut off the
    // values in saved files.
    return {{this, "PB"},       {filter_, "PF"}, {renaming_.get(), "DU"}, {&renaming_->Filter(), "DF"},
            {shortcuts_, "SC"}, {options_, "OP"}};
}

fs::path Tprog::StartConfiguration() const
{
    // The menu and the messages spell the name in lower case, and a user may have followed them.
    const fs::path proper = programFolder_ / "Auto.vqx";
    const fs::path asShown = programFolder_ / "auto.vqx";
    // The lower-case name is used only when it exists alone. If both files exist, or neither does,
    // the answer is Auto.vqx, which is then also the name for a first save.
    return FileExists(asShown) && !FileExists(proper) ? asShown : proper;
}

void Tprog::KonfigurationSpeichern(const fs::path& path)
{
    // The existing content is loaded first and then updated, and a file that is refused ends the
    // save before anything is written.
    ConfigurationFile file = LoadForUpdate(path, CurrentLanguage());
    for (const auto& [window, code] : ConfiguredWindows())
        SaveControls(*window, code, file);
    SavePlacement(*this, MainPlacement, file);
    SavePlacement(*renaming_, RenamingPlacement, file);
    for (const auto& [key, item] : AutosaveChoices)
        file.WriteBool(Autosave, key, Item(item).isChecked());
    SaveReadably(file, path, CurrentLanguage());
}

void Tprog::KonfigurationLaden(const fs::path& path, LoadedFrom origin)
{
    // If reading throws, no control has been changed yet.
    const ConfigurationFile file = ConfigurationFile::Load(path);
    TakeValues(file);

    if (LoadPlacement(*this, MainPlacement, file) && !isMaximized()) {
        // A configuration from the menu moves the window to the top left corner. At start-up the
        // window keeps its horizontal position, moves to the top and is then maximized, at once or
        // when it becomes active.
        move(origin == LoadedFrom::Menu ? 0 : x(), 0);
        if (origin == LoadedFrom::StartUp)
            MaximizeAtNextActivation();
    }
    if (LoadPlacement(*renaming_, RenamingPlacement, file))
        renaming_->setWindowState(renaming_->windowState() | Qt::WindowMaximized);

    // The values came from a file and not from clicks, so the handlers of the size page are run
    // once by hand.
    ts_skalieren->act_propprozentClick();
    ts_skalieren->rb_pixelClick();
    // The patterns may have been saved in the other language.
    sprachealles();
}

void Tprog::KonfigurationLadenStandard()
{
    // Has to come before TakeValues: the defaults name only one check box of the filter, inp_uv,
    // so the others would keep their marks, and inp_uv itself is cleared here and checked again
    // there.
    for (QCheckBox* format : filter_->findChildren<QCheckBox*>())
        format->setChecked(false);
    TakeValues(ConfigurationFile(platform::AsBytes(Defaults)));
}

void Tprog::TakeValues(const ConfigurationFile& file)
{
    for (const auto& [window, code] : ConfiguredWindows())
        LoadControls(*window, code, file);
    for (const auto& [key, item] : AutosaveChoices)
        Item(item).setChecked(file.ReadBool(Autosave, key, Item(item).isChecked()));
}

void Tprog::KonfigurationAddMenu(const fs::path& path)
{
    QMenu& configurations = Menu("m_konfig");
    const QString hint = ToQString(path.native());
    const auto isForThisFile = [&](const QAction* item) { return item->data() == hint; };
    // The start configuration has an entry of its own, and a file already listed gets no second
    // one, as when it is saved and then loaded. Paths are compared as they are spelled.
    if (path == StartConfiguration() || std::ranges::any_of(configurations.actions(), isForThisFile))
        return;

    const TextWidth textWidth = TextWidthIn(*laspenden);
    // If the link label's text is 120 wide, the caption may take 2 * 120 + 30 = 270. Only the
    // caption is shortened; the tooltip and the data keep the full path.
    QString caption =
        ShortenPathToWidth(hint, textWidth, 2 * textWidth(laspenden->text()) + SpareCaptionWidth);

    // OnItem finds the entry by this name. The number is that of the actions so far, which grows
    // with each entry added, so the names differ.
    const QString name = "m_konfig_" + QString::number(configurations.actions().size());
    // A single ampersand would mark a shortcut letter and vanish, so A&B is passed as A&&B.
    QAction* item = configurations.addAction(caption.replace('&', "&&"));
    item->setObjectName(name);
    item->setData(hint);
    item->setToolTip(hint);
    // The path is captured by value, because the caller's variable is gone by the time of the
    // click.
    OnItem(name, [this, path] { KonfigurationLadenMenu(path); });
}

void Tprog::KonfigurationLadenMenu(const fs::path& path)
{
    // The file may have been removed since its entry was made; the click then does nothing.
    if (FileExists(path))
        KonfigurationLaden(path, LoadedFrom::Menu);
}

void Tprog::KonfigurationSpeichernDialog()
{
    QFileDialog sd_konfig(this);
    sd_konfig.setObjectName("sd_konfig");
    sd_konfig.setAcceptMode(QFileDialog::AcceptSave);
    // Completes a name that was typed without an extension.
    sd_konfig.setDefaultSuffix(ConfigurationExtension);
    sd_konfig.selectFile(Translated(ProposedName));
    if (const std::optional<fs::path> path = ChooseFile(sd_konfig, CurrentLanguage())) {
        KonfigurationSpeichern(*path);
        // Reached only when the save has not thrown, so a failed save adds no entry.
        KonfigurationAddMenu(*path);
    }
}

void Tprog::KonfigurationLadenDialog()
{
    QFileDialog od_konfig(this);
    od_konfig.setObjectName("od_konfig");
    if (const std::optional<fs::path> path = ChooseFile(od_konfig, CurrentLanguage())) {
        KonfigurationLaden(*path, LoadedFrom::Menu);
        KonfigurationAddMenu(*path);
    }
}

void Tprog::m_konfig_save_startClick()
{
    // Does nothing if the folder exists, and throws if it cannot be made, which ends the save.
    // This also runs from closeEvent when saving on exit is switched on.
    fs::create_directories(programFolder_);
    KonfigurationSpeichern(StartConfiguration());
}

void Tprog::m_konfig_startClick()
{
    // A missing start configuration is an ordinary case, so the user gets a message and the
    // settings stay as they are.
    if (FileExists(StartConfiguration()))
        KonfigurationLaden(StartConfiguration(), LoadedFrom::Menu);
    else
        meldungzeigen(MessageKind::keinestartkonfig);
}

} // namespace app

#pragma once

#include "app/logic/BatchRun.h"
#include "app/logic/ConfigurationFile.h"
#include "app/logic/ProgramFolder.h"
#include "app/windows/Form.h"
#include "app/windows/ImagePage.h"
#include "app/windows/Links.h"
#include "app/windows/OutputPage.h"
#include "app/windows/SizePage.h"
#include "app/windows/u_bugreport.h"
#include "app/windows/u_einstshortcuts.h"
#include "app/windows/u_hilfe.h"
#include "app/windows/u_optionen.h"
#include "app/windows/u_sm_achtung.h"
#include "app/windows/u_sm_bearbeitung.h"
#include "app/windows/u_sm_filter.h"
#include "app/windows/u_sm_meldung.h"
#include "app/windows/u_start.h"
#include "app/windows/u_tovrik.h"
#include "platform/base/ProgramFile.h"
#include "platform/desktop/OneInstanceCheck.h"

#include <QMenuBar>
#include <QTabWidget>

#include <filesystem>
#include <memory>
#include <vector>

namespace app {

/// The main window. It owns its three pages and the dialogs, which all live as long as it does.
class Tprog : public QWidget, public Form {
public:
    /// The parameters are those of the command line; they are taken when the window is first shown.
    Tprog(Tstart& start, std::vector<std::filesystem::path> parameters,
          std::filesystem::path programFolder = ProgramFolder(platform::ProgramFile()));

    /// Applies the chosen language to all windows.
    void sprachealles();
    /// Shows a message and waits for the user.
    MessageAnswer meldungzeigen(MessageKind kind, const QString& value = {});

    /// Takes the parameters of this start or of a later one.
    void TakeParameters(const std::vector<std::filesystem::path>& parameters);
    void MaximizeAtNextActivation();

    /// At start-up, a configuration may maximize the window.
    enum class LoadedFrom { StartUp, Menu };
    void KonfigurationLaden(const std::filesystem::path& path, LoadedFrom origin);
    void KonfigurationSpeichern(const std::filesystem::path& path);

    Ttovrik& Renaming() { return *renaming_; }
    Tsm_filter& Filter() { return *filter_; }
    Tsm_bearbeitung& Progress() { return *progress_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Arrange();
    void FormShow();
    void SpracheProg(Language language);
    void UpdateForwardButton();
    void FocusFirstControl();
    void durchfuehrenClick();
    void ShowOptions();

    // u_prog_menus.cpp
    void AddMenus();
    void AddFileMenu();
    void AddSettingsMenu();
    void AddHiddenShellMenus(QMenu* settings);
    void AddLanguageMenu(QMenu* settings);
    void AddConfigurationMenu();
    void AddHelpMenus();
    QMenu& Menu(const QString& name) const;
    QAction& Item(const QString& name) const;
    void OnItem(const QString& name, std::function<void()> handler) const;

    // u_prog_help.cpp
    void SetUpHelp();

    // u_prog_konfig.cpp ("laden" is German for load, "speichern" for save)
    void SetUpConfigurationMenu();
    /// Each with the two letters that its sections begin with.
    std::vector<std::pair<const Form*, std::string_view>> ConfiguredWindows() const;
    std::filesystem::path StartConfiguration() const;
    void TakeValues(const ConfigurationFile& file);
    void KonfigurationLadenStandard();
    void KonfigurationAddMenu(const std::filesystem::path& path);
    void KonfigurationLadenMenu(const std::filesystem::path& path);
    void KonfigurationSpeichernDialog();
    void KonfigurationLadenDialog();
    void m_konfig_save_startClick();
    void m_konfig_startClick();

    // u_prog_parameters.cpp
    void TakeStartParameters();
    void OnOtherInstanceParams(const std::vector<std::filesystem::path>& params);

    // u_prog_run.cpp
    void ConvertAndSave();

    Tstart& start_;
    std::vector<std::filesystem::path> parameters_;
    std::filesystem::path programFolder_;
    platform::TOneInstanceCheck instanceCheck_;
    bool wasShown_ = false;
    bool maximizeAtActivation_ = false;
    RunMemory runMemory_;

    Tsm_filter* filter_ = new Tsm_filter(*this, CurrentLanguage());
    Tsm_bearbeitung* progress_ = new Tsm_bearbeitung(*this, CurrentLanguage());
    Tsm_meldung* message_ = new Tsm_meldung(*this, CurrentLanguage());
    Tsm_achtung* overwriteQuestion_ = new Tsm_achtung(*this, CurrentLanguage());
    Toptionen* options_ = new Toptionen(*this, CurrentLanguage());
    Teinstshortcuts* shortcuts_ = new Teinstshortcuts(*this, CurrentLanguage());
    HelpWindow* germanHelp_ = new Thilfe(*this);
    HelpWindow* englishHelp_ = new Thilfe_en(*this);
    ReportWindow* germanReport_ = new Tbugreport_de(*this);
    ReportWindow* englishReport_ = new Tbugreport_en(*this);
    /// Without a parent, so that it has a taskbar button of its own.
    std::unique_ptr<Ttovrik> renaming_ = std::make_unique<Ttovrik>(*message_, CurrentLanguage());

    QMenuBar* menu = Add<QMenuBar>("menu");
    QTabWidget* pc_main = Add<QTabWidget>("pc_main");
    ImagePage* ts_bilder = new ImagePage(*this, CurrentLanguage());
    SizePage* ts_skalieren = new SizePage(CurrentLanguage(), [this] { ShowOptions(); });
    OutputPage* ts_speichern = new OutputPage(CurrentLanguage());
    LinkLabel* laspenden = Add<LinkLabel>("laspenden");
    QPushButton* durchfuehren = Add<QPushButton>("durchfuehren");
};

} // namespace app

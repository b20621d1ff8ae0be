#pragma once

#include "app/windows/Form.h"
#include "app/windows/ImagePage.h"
#include "app/windows/OutputPage.h"
#include "app/windows/SizePage.h"
#include "app/windows/u_optionen.h"
#include "app/windows/u_sm_achtung.h"
#include "app/windows/u_sm_bearbeitung.h"
#include "app/windows/u_sm_filter.h"
#include "app/windows/u_sm_meldung.h"
#include "app/windows/u_start.h"

#include <QMenuBar>
#include <QTabWidget>

#include <filesystem>
#include <vector>

namespace app {

/// The main window. It owns its three pages and the dialogs, which all live as long as it does.
class Tprog : public QWidget, public Form {
public:
    /// The parameters are those of the command line; they are taken when the window is first shown.
    Tprog(Tstart& start, std::vector<std::filesystem::path> parameters);

    /// Applies the chosen language to all windows.
    void sprachealles();
    /// Shows a message and waits for the user.
    MessageAnswer meldungzeigen(MessageKind kind, const QString& value = {});

    /// Takes the parameters of this start or of a later one.
    void TakeParameters(const std::vector<std::filesystem::path>& parameters);
    void MaximizeAtNextActivation();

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
    void durchfuehrenClick();

    // u_prog_menus.cpp
    void AddMenus();
    void AddFileMenu();
    void AddSettingsMenu();
    void AddLanguageMenu(QMenu* settings);
    void AddConfigurationMenu();
    void AddHelpMenus();
    QAction& Item(const QString& name) const;

    // u_prog_run.cpp
    void ConvertAndSave();

    Tstart& start_;
    std::vector<std::filesystem::path> parameters_;
    bool wasShown_ = false;
    bool maximizeAtActivation_ = false;

    Tsm_filter* filter_ = new Tsm_filter(*this, CurrentLanguage());
    Tsm_bearbeitung* progress_ = new Tsm_bearbeitung(*this, CurrentLanguage());
    Tsm_meldung* message_ = new Tsm_meldung(*this, CurrentLanguage());
    Tsm_achtung* overwriteQuestion_ = new Tsm_achtung(*this, CurrentLanguage());
    Toptionen* options_ = new Toptionen(*this, CurrentLanguage());

    QMenuBar* menu = Add<QMenuBar>("menu");
    QTabWidget* pc_main = Add<QTabWidget>("pc_main");
    ImagePage* ts_bilder = new ImagePage(*this, CurrentLanguage());
    SizePage* ts_skalieren = new SizePage(CurrentLanguage(), [this] { ShowInFront(*options_); });
    OutputPage* ts_speichern = new OutputPage(CurrentLanguage());
    QLabel* laspenden = Add<QLabel>("laspenden");
    QPushButton* durchfuehren = Add<QPushButton>("durchfuehren");
};

} // namespace app

#pragma once

#include "app/logic/Renaming.h"
#include "app/windows/FileList.h"
#include "app/windows/Form.h"
#include "app/windows/Inputs.h"
#include "app/windows/LongWork.h"
#include "app/windows/u_sm_meldung.h"
#include "app/windows/u_tovrik_filter.h"

#include <QCheckBox>
#include <QLabel>
#include <QStatusBar>

#include <filesystem>
#include <vector>

namespace app {

/// The renaming tool: a list of any files, a mask for their new names, and a preview.
class Ttovrik : public QWidget, public Form {
public:
    Ttovrik(Tsm_meldung& messages, Language language);

    void Sprache(Language language) override;
    Ttovrik_filter& Filter() { return *filterWindow_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The controls and their wiring, in u_tovrik_controls.cpp.
    QWidget* ListGroup();
    QWidget* MaskGroup();
    QWidget* ReplaceGroup();
    QWidget* PreviewGroup();
    QLabel* AddToken(const QString& name, const char* token);

    void ChooseFolder();
    void SearchTypedFolder();
    void AddDropped(const std::vector<std::filesystem::path>& paths);
    /// "Ordner" is German for folder.
    void AddOrdner(const std::filesystem::path& folder);
    void add2list(const std::filesystem::path& path);
    /// Runs a long operation on the list with the window disabled.
    void WhileBusy(const std::function<void()>& operation);
    /// For the steps of such an operation. Lets pending events run.
    void ShowStatus(const QString& status);

    /// Renames the files of the list.
    void UmbenennenClick();
    RenameSettings Settings() const;

    /// Updates the preview.
    void Vorschau();
    /// Makes the first selected file the one that is previewed.
    void VorschauSetzen();
    QString FilesLoaded(std::size_t count) const;
    void ShowCount();

    FolderEdit* quordner = Add<FolderEdit>("quordner");
    QCheckBox* uv = Add<QCheckBox>("uv", {"Auch Unterverzeichnisse durchsuchen", "Search all Subfolders"});
    FileList* qulist = Add<FileList>("qulist");
    QLabel* la_anzahl = Add<QLabel>("la_anzahl");
    ComboBox* maske = Add<ComboBox>("maske");
    ComboBox* numstart = Add<ComboBox>("numstart");
    QCheckBox* suchenersetzen = Add<QCheckBox>("suchenersetzen", {"Suchen nach:", "Search for:"});
    QLineEdit* suchenalt = Add<QLineEdit>("suchenalt");
    QLineEdit* suchenneu = Add<QLineEdit>("suchenneu");
    QCheckBox* cb_suchendung = Add<QCheckBox>("cb_suchendung", {"Dateiendung", "File Extension"});
    QCheckBox* cb_suchname = Add<QCheckBox>("cb_suchname", {"Dateiname", "File Name"});
    QLabel* vor_orig = Add<QLabel>("vor_orig");
    QLabel* vor_out = Add<QLabel>("vor_out");
    QStatusBar* StatusBar1 = Add<QStatusBar>("StatusBar1");

    Tsm_meldung& messages_;
    Ttovrik_filter* filterWindow_;
    std::filesystem::path previewed_;
    QString status_;
    Pacer pacer_;
    bool duplicatesSilenced_ = false;
};

} // namespace app

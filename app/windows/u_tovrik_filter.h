#pragma once

#include "app/windows/Form.h"

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

#include <string>
#include <vector>

namespace app {

/// Which files the search of a folder adds to the renaming tool's list.
class Ttovrik_filter : public QDialog, public Form {
public:
    Ttovrik_filter(QWidget& renamingWindow, Language language);

    /// For `FindFilesRecursive`.
    std::vector<std::string> Extensions() const;

private:
    QRadioButton* alle = Add<QRadioButton>(
        "alle", {"Alle Dateien suchen (Keinen Filter verwenden)", "Search for all files (Use no filter)"});
    QRadioButton* auswahl = Add<QRadioButton>(
        "auswahl", {"Nur nach folgenden Dateien suchen:", "Only search for following files:"});
    QLineEdit* filter = Add<QLineEdit>("filter");
};

} // namespace app

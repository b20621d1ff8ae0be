#pragma once

#include "app/logic/FolderFilter.h"
#include "app/windows/Form.h"

#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>

namespace app {

/// Which files the search of a folder adds to the image list. A box for an extension is named after it.
class Tsm_filter : public QDialog, public Form {
public:
    Tsm_filter(QWidget& mainWindow, Language language);

    FolderFilter Filter() const;

private:
    void AddFormatBoxes(const QStringList& names);
    QLayout* FormatColumn(const QStringList& names);
    void Arrange();
    void alleClick();
    /// Makes the boxes for a format's extensions follow the format's box.
    void ApplyGroup(const QString& name);

    QRadioButton* alle = nullptr;    ///< All formats.
    QRadioButton* auswahl = nullptr; ///< Only the chosen ones.
    QCheckBox* inp_uv = nullptr;     ///< Sub-folders too.
};

} // namespace app

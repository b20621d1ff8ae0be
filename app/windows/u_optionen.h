/*
 * Declares the options dialog, whose controls are created by member initializers and so exist
 * before the constructor body runs. Its state lives in the controls alone: ApplyTo reads them when
 * a run needs settings, and out_quality and ScrollBar1 stand for the same quality.
 */
#pragma once

#include "app/logic/BatchRun.h"
#include "app/windows/Form.h"
#include "app/windows/Inputs.h"

#include <QCheckBox>
#include <QDialog>

namespace app {

/// The options that refine every size mode, and those of the output formats.
class Toptionen : public QDialog, public Form {
public:
    Toptionen(QWidget& mainWindow, Language language);

    // Also translates the chosen resize method and its list, which the base class is not given.
    void Sprache(Language language) override;

    void ApplyTo(RunSettings& settings) const;

private:
    void Arrange();
    void out_qualityChange();
    // Returns whether the typed character may enter the box; it may also replace text that has
    // grown too long.
    bool out_qualityKeyPress(QChar typed);
    void ScrollBar1Change();

    // The name given to Add is also the key in the configuration, as in act_sizehochquerformat=1
    // under OPCH, so renaming a control would lose its saved value.
    QCheckBox* act_sizehochquerformat =
        Add<QCheckBox>("act_sizehochquerformat", {"Unterscheidung zwischen Hoch- und Querformat",
                                                  "Distinction between Landscape and Portrait"});
    QCheckBox* act_sizebigger =
        Add<QCheckBox>("act_sizebigger", {"Ändern wenn Ursprungsbild größer als Maximalgröße",
                                          "Process if Original is larger than Maximum Size"});
    QCheckBox* act_sizekleiner =
        Add<QCheckBox>("act_sizekleiner", {"Ändern wenn Ursprungsbild kleiner als Maximalgröße",
                                           "Process if Original is smaller than Maximum Size"});
    ComboBox* act_sizemethode = Add<ComboBox>("act_sizemethode");
    QCheckBox* progressivaktiv =
        Add<QCheckBox>("progressivaktiv", {"Progressiv-Funktion für Formate JPEG, JNG und MNG verwenden",
                                           "Use Progressive-Function for the formats JPEG, JNG and MNG"});
    ComboBox* out_quality = Add<ComboBox>("out_quality");
    ScrollBar* ScrollBar1 = Add<ScrollBar>("ScrollBar1");
    QCheckBox* psdlayers = Add<QCheckBox>("psdlayers", {"Bild als Ebene einfügen im Photoshop Format PSD",
                                                        "Insert image as layer in format PSD (Photoshop)"});
};

} // namespace app

#pragma once

#include "app/logic/TargetSize.h"
#include "app/windows/Form.h"
#include "app/windows/Inputs.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <functional>

namespace app {

/// The main window's second page, `ts_skalieren`: the five size modes.
class SizePage : public QWidget, public Form {
public:
    SizePage(Language language, std::function<void()> showOptions);

    void Sprache(Language language) override;

    /// What the options window adds to them is left at its defaults.
    SizeSettings Settings() const;

    /// Shows the panel of the chosen mode and hides the others.
    void rb_pixelClick();
    /// With the proportions kept, one percentage stands for both.
    void act_propprozentClick();

private:
    struct ModeChoice {
        SizeMode Mode;
        QRadioButton* Button;
        Panel* Details;
    };

    struct PresetChoice {
        PixelSize Size;
        QRadioButton* Button;
    };

    void ArrangePresets();
    void ArrangeCustomSize();
    void ArrangePercentages();
    void ArrangeFactor();
    void ArrangeFileSize();
    void ArrangeModes();
    QLayout* OptionsColumn(const QString& label, QCheckBox* keepProportions, const QString& button);
    void SetUpNumberBox(ComboBox& box, const QString& initial);
    void CouplePercentages(ComboBox& from, ComboBox& to);

    static constexpr Text KeepProportions{"Proportionen beibehalten", "Retain Proportions"};
    static constexpr Text Width{"Breite:", "Width:"};
    static constexpr Text Height{"Höhe:", "Height:"};

    std::function<void()> showOptions_;

    QRadioButton* rb_pixel =
        Add<RadioButton>("rb_pixel", {"Auf bestimmte Größe in Pixeln skalieren", "Resize to Pixel Size"});
    QRadioButton* rb_prozent = Add<RadioButton>("rb_prozent", {"Prozentual skalieren", "Percentage Scale"});
    QRadioButton* rb_filesize =
        Add<RadioButton>("rb_filesize", {"Auf bestimmte Dateigröße skalieren", "Resize to File Size"});
    Panel* pa_pixel = Add<Panel>("pa_pixel");
    QRadioButton* act_size240x320 = Add<RadioButton>("act_size240x320", {"240 x 320"});
    QRadioButton* act_size640x480 = Add<RadioButton>("act_size640x480", {"640 x 480"});
    QRadioButton* act_size800x600 = Add<RadioButton>("act_size800x600", {"800 x 600"});
    QRadioButton* act_size1024x768 = Add<RadioButton>("act_size1024x768", {"1024 x 768"});
    QCheckBox* act_sizeprop = Add<QCheckBox>("act_sizeprop", KeepProportions);
    Panel* pa_prozent = Add<Panel>("pa_prozent");
    QLabel* Label6 = Add<QLabel>("Label6", Width);
    QLabel* Label14 = Add<QLabel>("Label14", Height);
    ComboBox* act_sizeprozent_x = Add<ComboBox>("act_sizeprozent_x");
    ComboBox* act_sizeprozent_y = Add<ComboBox>("act_sizeprozent_y");
    QCheckBox* act_propprozent = Add<QCheckBox>("act_propprozent", KeepProportions);
    Panel* pa_filesize = Add<Panel>("pa_filesize");
    QLineEdit* ed_filesize = Add<QLineEdit>("ed_filesize");
    QRadioButton* rb_benutzer = Add<RadioButton>(
        "rb_benutzer", {"Auf benutzerdefinierte Größe in Pixeln skalieren", "Resize to Custom Pixel Size"});
    Panel* pa_benutzer = Add<Panel>("pa_benutzer");
    ComboBox* act_sizebenutzer_x = Add<ComboBox>("act_sizebenutzer_x");
    ComboBox* act_sizebenutzer_y = Add<ComboBox>("act_sizebenutzer_y");
    QCheckBox* act_propbenutzer_prop = Add<QCheckBox>("act_propbenutzer_prop", KeepProportions);
    QRadioButton* rb_faktor =
        Add<RadioButton>("rb_faktor", {"Faktor/Verhältnis-Skalierung", "Factor/Ratio-Scaling"});
    Panel* pa_faktor = Add<Panel>("pa_faktor");
    QLineEdit* ed_faktor = Add<QLineEdit>("ed_faktor");

    /// From top to bottom.
    const std::vector<ModeChoice> modes_ = {
        {SizeMode::Preset, rb_pixel, pa_pixel},         {SizeMode::Custom, rb_benutzer, pa_benutzer},
        {SizeMode::Percent, rb_prozent, pa_prozent},    {SizeMode::Factor, rb_faktor, pa_faktor},
        {SizeMode::FileSize, rb_filesize, pa_filesize},
    };
    const std::vector<PresetChoice> presets_ = {
        {{240, 320}, act_size240x320},
        {{640, 480}, act_size640x480},
        {{800, 600}, act_size800x600},
        {{1024, 768}, act_size1024x768},
    };
};

} // namespace app

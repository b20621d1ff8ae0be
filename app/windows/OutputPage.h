#pragma once

#include "app/logic/OutputPath.h"
#include "app/windows/Form.h"
#include "app/windows/Inputs.h"

#include <QRadioButton>

namespace app {

/// The main window's third page, `ts_speichern`: where, under which name and in which format to save.
class OutputPage : public QWidget, public Form {
public:
    explicit OutputPage(Language language);

    /// Also translates the keywords in the user's patterns.
    void Sprache(Language language) override;

    OutputSettings Settings() const;

private:
    void Arrange();
    void SetUpPatternBox(ComboBox& box, QStringView dropped, int fallbackItem);
    void SetUpFormatBox();
    void ChooseFolder();

    QRadioButton* out_overwrite =
        Add<RadioButton>("out_overwrite", {"Originalbild überschreiben", "Overwrite Original File"});
    QRadioButton* out_newimage =
        Add<RadioButton>("out_newimage", {"Als neues Bild speichern", "Save as new File:"});
    Panel* pa_speichern = Add<Panel>("pa_speichern");
    ComboBox* out_ordner = Add<ComboBox>("out_ordner");
    ComboBox* out_name = Add<ComboBox>("out_name");
    ComboBox* out_format = Add<ComboBox>("out_format");
};

} // namespace app

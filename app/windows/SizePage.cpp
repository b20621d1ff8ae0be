#include "app/windows/SizePage.h"

#include "app/logic/Unicode.h"
#include "app/windows/Layouts.h"

#include <QButtonGroup>
#include <QGroupBox>

namespace app {
namespace {

constexpr Text MaximumInPixels{"Maximalgröße in Pixeln:", "Maximum Size in Pixels:"};
constexpr Text Custom{"Benutzer..", "Custom.."};

constexpr Text PixelItems[] = {{"100"},  {"240"},  {"320"},  {"480"},  {"600"},  {"640"},  {"720"},
                               {"768"},  {"800"},  {"864"},  {"1024"}, {"1152"}, {"1280"}, {"1366"},
                               {"1440"}, {"1600"}, {"1792"}, {"1920"}, {"2048"}, Custom};
constexpr Text PercentItems[] = {{"10"},  {"25"},  {"50"},  {"75"},  {"100"}, {"125"},
                                 {"150"}, {"200"}, {"250"}, {"500"}, Custom};

constexpr int ShortEditWidth = 90;

QLayout* SideBoxes(QLabel* widthLabel, ComboBox* width, QLabel* heightLabel, ComboBox* height)
{
    auto* grid = new QGridLayout;
    grid->addWidget(widthLabel, 0, 0);
    grid->addWidget(width, 0, 1);
    grid->addWidget(heightLabel, 1, 0);
    grid->addWidget(height, 1, 1);
    grid->setColumnStretch(2, 1);
    return grid;
}

void FillPanel(Panel& panel, QLayout* sizes, QLayout* options)
{
    QHBoxLayout* halves = Row({sizes, options});
    halves->setStretchFactor(sizes, 1);
    halves->setStretchFactor(options, 1);
    panel.setLayout(halves);
    Shade(panel);
}

} // namespace

SizePage::SizePage(Language language, std::function<void()> showOptions)
    : Form(*this, language), showOptions_(std::move(showOptions))
{
    setObjectName("ts_skalieren");
    ArrangePresets();
    ArrangeCustomSize();
    ArrangePercentages();
    ArrangeFactor();
    ArrangeFileSize();
    ArrangeModes();
    SizePage::Sprache(language);
}

void SizePage::Sprache(Language language)
{
    Form::Sprache(language);
    for (ComboBox* box : {act_sizebenutzer_x, act_sizebenutzer_y})
        box->SetItems(PixelItems, language);
    for (ComboBox* box : {act_sizeprozent_x, act_sizeprozent_y})
        box->SetItems(PercentItems, language);
}

SizeSettings SizePage::Settings() const
{
    SizeSettings settings{
        .Mode = SizeMode::None,
        .Preset = std::nullopt,
        .PresetKeepsProportions = act_sizeprop->isChecked(),
        .Custom = {act_sizebenutzer_x->Value(), act_sizebenutzer_y->Value(),
                   act_propbenutzer_prop->isChecked()},
        .Percent = {act_sizeprozent_x->Value(), act_sizeprozent_y->Value(), act_propprozent->isChecked()},
        .Factor = ToBytes(ed_faktor->text()),
        .FileSize = ToBytes(ed_filesize->text()),
    };
    for (const ModeChoice& mode : modes_) {
        if (mode.Button->isChecked())
            settings.Mode = mode.Mode;
    }
    for (const PresetChoice& preset : presets_) {
        if (preset.Button->isChecked())
            settings.Preset = preset.Size;
    }
    return settings;
}

void SizePage::rb_pixelClick()
{
    for (const ModeChoice& mode : modes_)
        mode.Details->setVisible(mode.Button->isChecked());
}

void SizePage::act_propprozentClick()
{
    const bool keepsProportions = act_propprozent->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{Label6, Label14, act_sizeprozent_y})
        control->setVisible(!keepsProportions);
    if (keepsProportions)
        act_sizeprozent_y->setEditText(act_sizeprozent_x->currentText());
}

void SizePage::ArrangePresets()
{
    FillPanel(*pa_pixel,
              Column({Add<QLabel>("Label1", MaximumInPixels), act_size240x320, act_size640x480,
                      act_size800x600, act_size1024x768}),
              OptionsColumn("Label3", act_sizeprop, "Button1"));
    // Left to themselves, radio buttons form one group with those in the panels beside them.
    auto* presets = new QButtonGroup(this);
    for (const PresetChoice& preset : presets_)
        presets->addButton(preset.Button);
    act_size640x480->setChecked(true);
}

void SizePage::ArrangeCustomSize()
{
    SetUpNumberBox(*act_sizebenutzer_x, "640");
    SetUpNumberBox(*act_sizebenutzer_y, "480");
    FillPanel(*pa_benutzer,
              Column({Add<QLabel>("Label4", MaximumInPixels),
                      SideBoxes(Add<QLabel>("Label5", Width), act_sizebenutzer_x,
                                Add<QLabel>("Label15", Height), act_sizebenutzer_y),
                      Stretch()}),
              OptionsColumn("Label10", act_propbenutzer_prop, "Button2"));
}

void SizePage::ArrangePercentages()
{
    SetUpNumberBox(*act_sizeprozent_x, "75");
    SetUpNumberBox(*act_sizeprozent_y, "75");
    CouplePercentages(*act_sizeprozent_x, *act_sizeprozent_y);
    CouplePercentages(*act_sizeprozent_y, *act_sizeprozent_x);
    connect(act_propprozent, &QCheckBox::toggled, this, &SizePage::act_propprozentClick);
    FillPanel(*pa_prozent,
              Column({Add<QLabel>("Label2", {"Maximalgröße in Prozent:", "Maximum Size in Percent:"}),
                      SideBoxes(Label6, act_sizeprozent_x, Label14, act_sizeprozent_y), Stretch()}),
              OptionsColumn("Label11", act_propprozent, "Button3"));
}

void SizePage::ArrangeFactor()
{
    ed_faktor->setText("2");
    ed_faktor->setFixedWidth(ShortEditWidth);
    pa_faktor->setLayout(Row({Add<QLabel>("Label16", {"Faktor/Verhältnis:", "Factor/Ratio:"}), ed_faktor,
                              Add<QLabel>("Label17", {R"(z.B. "2", "1/3", "2/3" oder "3:1")",
                                                      R"(ze.g. "2", "1/3", "2/3" or "3:1")"}),
                              Stretch()}));
}

void SizePage::ArrangeFileSize()
{
    ed_filesize->setText("100");
    ed_filesize->setFixedWidth(ShortEditWidth);
    pa_filesize->setLayout(Row({Add<QLabel>("Label12", {"Ungefähre Dateigröße:", "Approximate File Size:"}),
                                ed_filesize, Add<QLabel>("Label13", {"KB"}), Stretch()}));
    Shade(*pa_filesize);
}

void SizePage::ArrangeModes()
{
    QVBoxLayout* stack = Column({});
    for (const ModeChoice& mode : modes_) {
        stack->addWidget(mode.Button);
        stack->addLayout(Indented(mode.Details));
        connect(mode.Button, &QRadioButton::toggled, this, &SizePage::rb_pixelClick);
    }
    stack->addStretch(1);

    auto* group = Add<QGroupBox>(
        "gb_opt", {"Wie sollen die Bilder skaliert werden?", "How shall the Images be resized?"});
    group->setLayout(stack);
    setLayout(WithoutMargins(Column({group})));
    rb_pixel->setChecked(true);
}

QLayout* SizePage::OptionsColumn(const QString& label, QCheckBox* keepProportions, const QString& button)
{
    keepProportions->setChecked(true);
    auto* more = AddButton(button, {"Mehr Optionen..", "More Options.."}, showOptions_);
    return Column(
        {Add<QLabel>(label, {"Optionen:", "Options:"}), keepProportions, Row({more, Stretch()}), Stretch()});
}

void SizePage::SetUpNumberBox(ComboBox& box, const QString& initial)
{
    box.setEditText(initial);
    box.LastItemIsCustom();
    box.SetFallback([initial] { return initial; });
    FilterTyping(box, [this](QChar typed) {
        if (IsDigitOrBackspace(typed))
            return true;
        ShowNumbersOnly(this, CurrentLanguage());
        return false;
    });
}

void SizePage::CouplePercentages(ComboBox& from, ComboBox& to)
{
    from.OnChange([this, &from, &to] {
        if (act_propprozent->isChecked())
            to.setEditText(from.currentText());
    });
}

} // namespace app

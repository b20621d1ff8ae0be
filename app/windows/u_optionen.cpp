/*
 * Lets the user refine how images are resized and written, and copies the choices into the
 * settings of a run through ApplyTo. The quality has two controls, a combo box and a scroll bar,
 * whose change handlers update each other until both agree. The constructor connects them before
 * it sets the start value, then arranges the controls and fills in the texts that depend on the
 * language.
 */
#include "app/windows/u_optionen.h"

#include "app/logic/Numbers.h"
#include "app/windows/Layouts.h"
#include "app/windows/Placement.h"

#include <QGroupBox>
#include <QLabel>

namespace app {
namespace {

constexpr QSize WindowSize(408, 319);

constexpr int LowestQuality = 1;
constexpr int HighestQuality = 100;
constexpr int QualityAtStart = 95;

constexpr Text Bicubic{"Bikubisch", "Bicubic"};
constexpr Text Nearest{"Nächster Nachbar", "Nearest"};
constexpr Text Methods[] = {Bicubic, {"Bilinear"}, Nearest};
// Bilinear needs no entry, as it is spelled the same in both languages.
constexpr Keyword MethodKeywords[] = {{.Spelling = Bicubic, .FirstOnly = true},
                                      {.Spelling = Nearest, .FirstOnly = true}};

} // namespace

Toptionen::Toptionen(QWidget& mainWindow, Language language) : QDialog(&mainWindow), Form(*this, language)
{
    setObjectName("optionen");
    SetTitle({"Optionen", "Options"});
    KeepOnTop(*this);
    for (QCheckBox* box :
         {act_sizehochquerformat, act_sizebigger, act_sizekleiner, progressivaktiv, psdlayers})
        box->setChecked(true);
    act_sizemethode->setEditText(Translated(Bicubic));

    out_quality->SetItems({"100", "90", "85", "80", "75", "70", "60", "40", "20", "1"});
    out_quality->OnChange([this] { out_qualityChange(); });
    FilterTyping(*out_quality, [this](QChar typed) { return out_qualityKeyPress(typed); });

    ScrollBar1->setOrientation(Qt::Horizontal);
    ScrollBar1->setRange(LowestQuality, HighestQuality);
    // A scroll bar takes no keyboard focus by default; this makes it reachable with Tab and by a
    // click.
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &Toptionen::ScrollBar1Change);
    // Comes after the connect, because the change signal is what writes 95 into out_quality.
    ScrollBar1->setValue(QualityAtStart);

    Arrange();
    Toptionen::Sprache(language);
    CenterOnScreen(*this);
}

void Toptionen::Sprache(Language language)
{
    Form::Sprache(language);
    // The chosen text is translated first, Bikubisch to Bicubic for instance, and then the list is
    // replaced, so that the choice fits the new entries.
    act_sizemethode->TranslateText(MethodKeywords, language);
    act_sizemethode->SetItems(Methods, language);
}

void Toptionen::ApplyTo(RunSettings& settings) const
{
    // Only the fields named here are overwritten; whatever else the settings hold stays as the
    // caller left it.
    settings.Size.TellPortraitFromLandscape = act_sizehochquerformat->isChecked();
    settings.Size.ResizeLarger = act_sizebigger->isChecked();
    settings.Size.ResizeSmaller = act_sizekleiner->isChecked();
    settings.Method = act_sizemethode->Value();
    settings.Quality = out_quality->Value();
    settings.Progressive = progressivaktiv->isChecked();
    settings.PsdAsLayer = psdlayers->isChecked();
}

void Toptionen::Arrange()
{
    auto* general = Add<QGroupBox>("GroupBox1", {"Allgemeine Einstellungen", "General Settings"});
    general->setLayout(Column({act_sizehochquerformat, act_sizekleiner, act_sizebigger}));

    auto* method = Add<QLabel>("Label4", {"Methode der Vergrößerung oder Verkleinerung:", "Resize Method:"});
    auto* quality = Add<QLabel>("Label10", {"Ausgabe-Qualität für Formate JPEG, JNG, MNG und JPG2000",
                                            "Output-Quality for the formats JPEG, JNG, MNG and JPG2000"});
    QHBoxLayout* qualityControls = Row({out_quality, ScrollBar1});
    qualityControls->setStretchFactor(ScrollBar1, 1);
    auto* advanced = Add<QGroupBox>("GroupBox2", {"Erweiterte Einstellungen", "Advanced Settings"});
    advanced->setLayout(
        Column({method, act_sizemethode, quality, qualityControls, progressivaktiv, psdlayers}));

    auto* ok = AddOkButton("Button1");
    SetFixedContent(*this, Column({general, advanced, Row({Stretch(), ok})}), WindowSize);
}

void Toptionen::out_qualityChange()
{
    // The scroll bar limits the value to its range: typing 150 while it stands at 15 moves it to
    // 100, and its signal then puts 100 into the box. Text that is not a number leaves the bar
    // where it is.
    if (const auto quality = ParseInteger(out_quality->Value()))
        ScrollBar1->setValue(*quality);
}

bool Toptionen::out_qualityKeyPress(QChar typed)
{
    // Read before the text may be replaced below, so the verdict is about the old text. With 1005
    // in the box, its four characters exceed the three of 100, the text becomes 100, and the typed
    // key is still refused.
    const auto quality = ParseInteger(out_quality->Value());
    const bool isOutOfRange = quality && (*quality < LowestQuality || *quality > HighestQuality);

    const QString highest = QString::number(HighestQuality);
    if (out_quality->currentText().size() > highest.size())
        out_quality->setEditText(highest);
    return IsDigitOrBackspace(typed) && !isOutOfRange;
}

void Toptionen::ScrollBar1Change()
{
    // Setting the same text again would move the caret from under the user's typing.
    const QString position = QString::number(ScrollBar1->value());
    if (out_quality->currentText() != position)
        out_quality->setEditText(position);
}

} // namespace app

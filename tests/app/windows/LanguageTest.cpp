/*
 * Switches the language while the program runs and at its start, and checks that the texts of the
 * windows, the standard buttons and the keywords in typed text follow. Comparing a snapshot of the
 * texts before and after a round trip shows that nothing is lost on the way back.
 */
#include "tests/app/windows/ProgramFixture.h"

#include "app/windows/Application.h"

#include <QDialogButtonBox>
#include <QScopeGuard>

namespace app {
namespace {

namespace fs = std::filesystem;

class LanguageSwitch : public ProgramFixture {
protected:
    // A control without one of the properties adds an empty string, so each keeps its place in the
    // list and two snapshots can be compared directly.
    QStringList AllTexts()
    {
        QStringList texts;
        for (const QWidget* control : prog.findChildren<QWidget*>()) {
            texts << control->property("text").toString() << control->property("title").toString();
            if (const auto* box = qobject_cast<const QComboBox*>(control)) {
                for (int i = 0; i < box->count(); ++i)
                    texts << box->itemText(i);
            }
        }
        return texts;
    }
};

TEST_F(LanguageSwitch, ReachesEveryWindowAndTheStandardButtons)
{
    Main<QTabWidget>("pc_main").setCurrentIndex(2);
    Choose("m_einst_sprache_deutsch");

    EXPECT_EQ(Main<QPushButton>("durchfuehren").text(), "Bilder Speichern");
    EXPECT_EQ(Main<QLabel>("la_bilderanzahl").text(), "0 Bilder");
    EXPECT_EQ(List().model()->headerData(3, Qt::Horizontal).toString(), "Höhe");
    EXPECT_EQ(In<QPushButton>("sm_achtung", "NeinAlle").text(), "Nein für alle");
    EXPECT_EQ(In<QPushButton>("sm_bearbeitung", "Abbrechen").text(), "Abbrechen");
    EXPECT_EQ(In<QPushButton>("sm_meldung", "OKalle").text(), "OK für alle");
    EXPECT_EQ(In<QRadioButton>("sm_filter", "alle").text(), "Alle unterstützten Formate");
    EXPECT_EQ(In<QComboBox>("optionen", "act_sizemethode").currentText(), "Bikubisch");
    // Asked relative to start, because plain isVisible would also be false if start itself were
    // not shown.
    EXPECT_FALSE(start.Find<QLabel>("en1").isVisibleTo(&start));
    // The box is built after the switch, so its button takes its text from the translation now in
    // force.
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).buttons().front()->text(), "Abbrechen");

    Choose("m_einst_sprache_english");
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).buttons().front()->text(), "Cancel");
}

TEST_F(LanguageSwitch, TranslatesTheKeywordsInWhatTheUserTyped)
{
    Main<QComboBox>("out_ordner").setEditText("%folder%/Images");
    Main<QComboBox>("out_name").setEditText("%name% (%width%x%height%) mine");
    ChooseItem(Main<QComboBox>("out_format"), "*.jpg - JPEG-Image");
    ChooseItem(In<QComboBox>("optionen", "act_sizemethode"), "Nearest");
    // Taken after the entries above, so the round trip has to bring back the user's choices too.
    const QStringList english = AllTexts();

    Choose("m_einst_sprache_deutsch");
    // Only the keyword between the percent signs changes; the typed Images stays as it is.
    EXPECT_EQ(Main<QComboBox>("out_ordner").currentText(), "%ordner%/Images");
    EXPECT_EQ(Main<QComboBox>("out_name").currentText(), "%name% (%breite%x%höhe%) mine");
    EXPECT_EQ(Main<QComboBox>("out_format").currentText(), "*.jpg - JPEG-Bild");
    EXPECT_EQ(In<QComboBox>("optionen", "act_sizemethode").currentText(), "Nächster Nachbar");

    // German is chosen a second time while already active, which must not spoil the way back.
    Choose("m_einst_sprache_deutsch");
    Choose("m_einst_sprache_english");
    EXPECT_EQ(AllTexts(), english);
}

TEST(LanguageAtStart, IsChosenByAMarkerFile)
{
    const support::TempFolder folder;
    // Declared after folder, so it runs first and leaves the directory before that is removed. The
    // current path and the standard translation belong to the whole process and would otherwise
    // leak into later tests.
    const auto restore = qScopeGuard([former = fs::current_path()] {
        fs::current_path(former);
        TranslateStandardDialogs(Language::English);
    });
    fs::current_path(folder.Path());
    // Without a marker file the language is English.
    EXPECT_EQ(Tstart().ChosenLanguage(), Language::English);

    // With both markers present, de wins over en.
    support::WriteFile(folder / "en", "");
    support::WriteFile(folder / "de", "");
    Tstart german;
    EXPECT_EQ(Tprog(german, {}).Find<QComboBox>("out_ordner").currentText(), "<beibehalten>");
}

} // namespace
} // namespace app

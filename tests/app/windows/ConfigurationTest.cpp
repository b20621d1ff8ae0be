#include "tests/app/windows/ProgramFixture.h"

#include "tests/support/Tools.h"

#include <QRegularExpression>

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace support;
using testing::HasSubstr;

class Configuration : public ProgramFixture {
protected:
    void Load(const std::string& text, Tprog::LoadedFrom origin = Tprog::LoadedFrom::Menu)
    {
        prog.KonfigurationLaden(WriteFile(folder / "loaded.vqx", text), origin);
    }

    /// The present settings, as another program decodes them.
    std::string Saved()
    {
        fs::remove(folder / "saved.vqx");
        prog.KonfigurationSpeichern(folder / "saved.vqx");
        return RunTool({"iconv", "-f", "UTF-16", "-t", "UTF-8", folder / "saved.vqx"});
    }
};

TEST_F(Configuration, HasTheSectionsAndKeysThatStoredFilesRelyOn)
{
    const QString names = QString::fromStdString(Saved()).replace(QRegularExpression("(=.*)?\r\n"), " ");

    EXPECT_TRUE(ReadText(folder / "saved.vqx").starts_with(std::string("\xFF\xFE[\0", 4)));
    EXPECT_EQ(
        names,
        "[PBPA] Panel1 Panel2 Panel5 pa_pixel pa_prozent pa_filesize pa_benutzer pa_faktor pa_speichern "
        "Panel12 "
        "[PBED] inp_ordner ed_filesize ed_faktor "
        "[PBRB] rb_pixel rb_prozent rb_filesize act_size240x320 act_size640x480 act_size800x600 "
        "act_size1024x768 rb_benutzer rb_faktor out_overwrite out_newimage "
        "[PBCH] act_sizeprop act_propprozent act_propbenutzer_prop "
        "[PBCB] act_sizeprozent_x act_sizeprozent_y act_sizebenutzer_x act_sizebenutzer_y out_ordner "
        "out_name out_format "
        "[PFCH] jpg bmp cb_bitmap dib cb_jpg jpeg jfif jpe jif png mng jng gif cb_photoshop ico tif cb_tiff "
        "tiff psd pdd cur jp2 cb_jpg2000 j2k j2c jpx jpc cb_portable pbm pgm ppm pam pfm dds tga pcx xpm "
        "inp_uv "
        "[PFRB] alle auswahl "
        "[DUED] quordner suchenalt suchenneu "
        "[DUCH] uv suchenersetzen cb_suchendung cb_suchname "
        "[DUCB] maske numstart "
        "[DFRB] alle auswahl "
        "[DFED] filter "
        "[SCED] beldateien "
        "[OPCH] act_sizehochquerformat act_sizebigger act_sizekleiner progressivaktiv psdlayers "
        "[OPCB] act_sizemethode out_quality "
        "[OPSB] ScrollBar1 "
        "[SP] PF PB PH PT PL [SD] PF PB PH PT PL [AS] N A ");
    EXPECT_THAT(Saved(), HasSubstr("Panel5=1\r\npa_pixel=1\r\npa_prozent=0\r\n"));
    EXPECT_THAT(Saved(), HasSubstr("pa_speichern=1\r\n"));
}

TEST_F(Configuration, RestoresEveryWindow)
{
    prog.resize(700, 600);
    prog.Renaming().resize(780, 760);
    const std::string atStart = Saved();
    prog.KonfigurationSpeichern(folder / "start.vqx");

    Main<QRadioButton>("rb_prozent").click();
    Main<QCheckBox>("act_propprozent").click();
    Retype(Main<QComboBox>("act_sizeprozent_y"), "33");
    Main<QRadioButton>("out_overwrite").click();
    Main<QComboBox>("out_name").setEditText(" 'ä' ");
    In<QRadioButton>("sm_filter", "auswahl").click();
    In<QCheckBox>("sm_filter", "cb_jpg").click();
    In<QCheckBox>("sm_filter", "jpg").click();
    In<QScrollBar>("optionen", "ScrollBar1").setValue(42);
    In<QLineEdit>("einstshortcuts", "beldateien").setText("gif");
    prog.Renaming().Find<QCheckBox>("suchenersetzen").click();
    prog.Renaming().Filter().Find<QRadioButton>("auswahl").click();
    prog.Renaming().move(20, 10);
    prog.setGeometry(30, 40, 750, 650);
    Choose("m_konfig_autosave_alles");
    const std::string changed = Saved();
    prog.KonfigurationSpeichern(folder / "changed.vqx");
    EXPECT_THAT(changed, HasSubstr("[SP]\r\nPF=0\r\nPB=750\r\nPH=650\r\nPT=40\r\nPL=30\r\n"));

    prog.KonfigurationLaden(folder / "start.vqx", Tprog::LoadedFrom::Menu);
    EXPECT_EQ(Saved(), atStart);

    prog.KonfigurationLaden(folder / "changed.vqx", Tprog::LoadedFrom::Menu);
    EXPECT_EQ(Saved(), changed);
    EXPECT_THAT(prog.Filter().Filter().Extensions, testing::ElementsAre(".jpeg", ".jfif", ".jpe", ".jif"));
    EXPECT_TRUE(prog.Renaming().Find<QLineEdit>("suchenalt").isEnabled());
}

TEST_F(Configuration, TranslatesKeywordsAndPassesOverWhatMakesNoSense)
{
    Choose("m_einst_sprache_deutsch");
    const QRect before = prog.geometry();

    Load("[pbcb]\nOUT_ORDNER=%folder%/x\n[PBCH]\nact_sizeprop=maybe\n[OPSB]\nScrollBar1=500\n"
         "[SP]\nPB=99999\nPT=99999\nPL=-2147483648\n");

    EXPECT_EQ(Main<QComboBox>("out_ordner").currentText(), "%ordner%/x");
    EXPECT_TRUE(Main<QCheckBox>("act_sizeprop").isChecked());
    EXPECT_EQ(In<QComboBox>("optionen", "out_quality").currentText(), "100");
    EXPECT_EQ(prog.geometry(), before);
}

TEST_F(Configuration, MaximizesTheMainWindowOnlyAtStartUp)
{
    Load("[SP]\nPF=1\n[SD]\nPF=1\n");
    EXPECT_FALSE(prog.isMaximized());
    EXPECT_EQ(prog.pos(), QPoint(0, 0));
    EXPECT_TRUE(prog.Renaming().isMaximized());
    EXPECT_FALSE(prog.Renaming().isVisible());

    Load("[SP]\nPF=1\n", Tprog::LoadedFrom::StartUp);
    EXPECT_TRUE(QTest::qWaitFor([this] { return prog.isMaximized(); }));
}

TEST_F(Configuration, ResettingLeavesTheSizeModeAlone)
{
    Load("[PBRB]\nrb_faktor=1\nact_size800x600=1\nout_overwrite=1\n[PBED]\ninp_ordner=/"
         "x\n[PFCH]\npng=1\ninp_uv=0\n"
         "[OPCH]\npsdlayers=0\nprogressivaktiv=0\n[AS]\nN=0\nA=1\n");

    Choose("m_konfig_standard");

    const std::string saved = Saved();
    for (const char* line :
         {"rb_faktor=1", "psdlayers=0", "act_size640x480=1", "out_overwrite=0", "pa_speichern=1",
          "inp_ordner=", "png=0", "inp_uv=1", "progressivaktiv=1", "out_quality=80", "ScrollBar1=80",
          "out_ordner=<beibehalten>", "maske=%name%1", "N=1", "A=0"})
        EXPECT_THAT(saved, HasSubstr('\n' + std::string(line) + '\r'));
}

TEST_F(Configuration, EachFileOfTheDialogsGetsOneMenuEntry)
{
    auto& factor = Main<QLineEdit>("ed_faktor");
    factor.setText("7");
    ExpectFileDialog(folder / "web");
    Choose("m_konfig_save");

    factor.setText("8");
    ExpectFileDialog(folder / "web.vqx");
    Choose("m_konfig_load");
    EXPECT_EQ(factor.text(), "7");
    EXPECT_EQ(prog.findChild<QAction*>("m_konfig_9"), nullptr);

    factor.setText("9");
    Choose("m_konfig_8");
    EXPECT_EQ(factor.text(), "7");
}

TEST_F(Configuration, BothWaysOutSaveAndAFailureKeepsTheWindowOpen)
{
    const fs::path file = programFolder / "Auto.vqx";
    Expect("Start Configuration not defined");
    Choose("m_konfig_start");
    Choose("m_konfig_autosave_alles");

    fs::create_directory(file);
    ExpectBox("Auto.vqx");
    EXPECT_FALSE(prog.close());
    fs::remove(file);

    EXPECT_TRUE(prog.close());
    EXPECT_TRUE(fs::remove(file));

    prog.show();
    Choose("m_datei_beenden");
    EXPECT_TRUE(fs::remove(file));

    prog.show();
    Choose("m_konfig_autosave_nie");
    EXPECT_TRUE(prog.close());
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(Configuration, AParameterThatIsNoConfigurationDoesNotStopTheOthers)
{
    ExpectBox("binary.vqx");
    prog.TakeParameters({WriteFile(folder / "binary.vqx", std::string(100, '\0')),
                         WriteFile(folder / "good.vqx", "[PBED]\ned_faktor=5\n")});
    EXPECT_EQ(Main<QLineEdit>("ed_faktor").text(), "5");
}

TEST(StartConfiguration, YieldsToOneThatIsHandedOverDuringTheSplash)
{
    const TempFolder folder;
    WriteFile(folder / "Auto.vqx", "[PBED]\ned_faktor=auto\n");
    const fs::path other = WriteFile(folder / "other.vqx", "[PBED]\ned_faktor=other\n");
    Tstart start;
    Tprog prog(start, {}, folder.Path());

    HandOver({other});
    QApplication::processEvents();

    EXPECT_EQ(QApplication::activeWindow(), &prog);
    EXPECT_EQ(prog.Find<QLineEdit>("ed_faktor").text(), "other");
}

TEST(StartConfiguration, IsLoadedUnlessAParameterNamesAnother)
{
    const TempFolder folder;
    WriteFile(folder / "Auto.vqx", "[PBED]\ned_faktor=auto\ned_filesize=auto\n");
    const fs::path other = WriteFile(folder / "other.vqx", "[PBED]\ned_faktor=other\n");
    const auto valuesAfterStart = [&](const std::vector<fs::path>& parameters) {
        Tstart start;
        Tprog prog(start, parameters, folder.Path());
        prog.show();
        QApplication::processEvents();
        EXPECT_EQ(prog.findChild<QMenu*>("m_konfig")->actions().back()->objectName(), "m_konfig_8");
        return prog.Find<QLineEdit>("ed_faktor").text() + ' ' + prog.Find<QLineEdit>("ed_filesize").text();
    };

    EXPECT_EQ(valuesAfterStart({}), "auto auto");
    EXPECT_EQ(valuesAfterStart({other}), "other 100");
}

} // namespace
} // namespace app

/*
 * Saves, loads and resets configurations through the real windows and checks the files with iconv
 * as a second decoder. Tests of the Configuration fixture share one running program with its
 * temporary folders, while ProgramStart performs whole starts, so that one start can read what
 * another has saved. The helpers in front build texts of an exact length, because the limit is
 * tested to the character. One rule recurs: a file that cannot be read as a configuration, or
 * whose saved form could not be read again, keeps its bytes, and a message says why.
 */
#include "tests/app/windows/ProgramFixture.h"

#include "app/windows/Application.h"
#include "tests/support/Tools.h"

#include <QMessageBox>
#include <QRegularExpression>

#include <optional>
#include <random>

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace support;
using testing::HasSubstr;

/// A configuration of the user's, with a section that only the user knows.
constexpr std::string_view UsersOwn = "[PBED]\r\ned_faktor=3\r\n[ZZ]\r\nmine=keep me\r\n";

// Goes through a file named utf-8 in the folder, which each call overwrites. With an encoding that
// names its byte order iconv writes no mark, so callers put one in front.
std::string ToUtf16(const fs::path& folder, std::string_view text, const char* encoding)
{
    return RunTool({"iconv", "-f", "UTF-8", "-t", encoding, WriteFile(folder / "utf-8", text)});
}

/// The user's configuration as the program writes them, grown to the size by a foreign section.
std::string Padded(const fs::path& folder, std::size_t bytes)
{
    constexpr std::size_t KeyLength = 60;
    // Two bytes go to the mark, and each character takes two. For 1 MiB that leaves 524,287
    // characters. The text is plain ASCII, so its length in bytes is its number of characters.
    const std::size_t characters = (bytes - 2) / 2;
    std::string text = std::string(UsersOwn) + "[Foreign]\r\n";
    // Stops while there is still room for the last line: a line here is shorter than KeyLength,
    // and more than twice that was free before it.
    for (int key = 0; text.size() + 2 * KeyLength < characters; ++key)
        text += "key" + std::to_string(key) + '=' + std::string(KeyLength - 12, 'x') + "\r\n";
    // The 7 stands for "last=" and the line end, so the text comes out at exactly the wanted
    // length.
    text += "last=" + std::string(characters - text.size() - 7, 'x') + "\r\n";
    return "\xFF\xFE" + ToUtf16(folder, text, "UTF-16LE");
}

/// How long a configuration may be: in UTF-16 units, a line end counting as one.
constexpr std::size_t LongestText = 1 << 20;

enum class Measure { Bytes, Characters };

/// What the program counts, of a UTF-8 text without CR: a character beyond 16 bits takes two units.
std::size_t SizeOf(std::string_view utf8, Measure measure)
{
    if (measure == Measure::Bytes)
        return utf8.size();
    constexpr unsigned char Continuation = 0x80;
    constexpr unsigned char FourBytes = 0xF0;
    std::size_t units = 0;
    // Continuation bytes add nothing, as their lead byte has already counted. The three bytes of
    // "€" give one unit, the four of "😀" give two.
    for (const unsigned char byte : utf8)
        units += (byte & 0xC0) == Continuation ? 0 : byte >= FourBytes ? 2 : 1;
    return units;
}

/// The text in UTF-8, grown to exactly the size by a foreign section of many keys with umlauts,
/// euro signs and emoji, as a user's own additions may be.
std::string Grown(std::string text, std::size_t size, Measure measure, std::string_view lineEnd)
{
    // Appends a line and returns the room that is left. The count is kept from call to call, as
    // measuring the whole text anew for thousands of lines would be slow. The result is unsigned,
    // so a line longer than the room would make it wrap around.
    auto add = [&, counted = SizeOf(text, measure)](const std::string& line) mutable {
        text += line;
        text += lineEnd;
        counted += SizeOf(line, measure) + SizeOf(lineEnd, measure);
        return size - counted;
    };
    const std::string last = "zuletzt=";
    std::size_t room = add("[Fremd]");
    // A line takes at most 65 bytes at the sizes used here. With more than 200 free before it,
    // enough remains for the last key and its line end.
    for (int key = 0; room > 200; ++key)
        room = add("Schlüssel" + std::to_string(key) + "=Größe € 😀 " + std::string(30, 'x'));
    // The filler is ASCII, one byte and one unit each, so it meets the size exactly in either
    // measure.
    add(last + std::string(room - last.size() - lineEnd.size(), 'x'));
    return text;
}

std::string WithLf(std::string text)
{
    std::erase(text, '\r');
    return text;
}

std::string WithCrLf(std::string_view text)
{
    std::string lines;
    // Goes through WithLf first, so that a text that already has CR LF does not get a second CR.
    for (const char c : WithLf(std::string(text)))
        lines += c == '\n' ? "\r\n" : std::string(1, c);
    return lines;
}

std::string WithoutTheLastLineEnd(std::string text)
{
    // Takes off one character, so the text has to end its lines with LF alone.
    EXPECT_TRUE(text.ends_with('\n'));
    text.pop_back();
    return text;
}

std::string RandomBytes(std::size_t count)
{
    // The generator starts from its default seed, so every run of the test sees the same bytes.
    std::mt19937 random;
    std::string bytes(count, '\0');
    std::ranges::generate(bytes, [&] { return static_cast<char>(random()); });
    return bytes;
}

class Configuration : public ProgramFixture {
protected:
    void Load(const std::string& text, Tprog::LoadedFrom origin = Tprog::LoadedFrom::Menu)
    {
        prog.KonfigurationLaden(WriteFile(folder / "loaded.vqx", text), origin);
    }

    /// The present settings, as another program decodes them.
    std::string Saved()
    {
        // A file from an earlier call must not pass for the new result, nor lend its foreign keys
        // to it.
        fs::remove(folder / "saved.vqx");
        prog.KonfigurationSpeichern(folder / "saved.vqx");
        // Decoding as UTF-16, without a byte order, uses up the mark, so the text begins with its
        // first section.
        return RunTool({"iconv", "-f", "UTF-16", "-t", "UTF-8", folder / "saved.vqx"});
    }
};

TEST_F(Configuration, HasTheSectionsAndKeysThatStoredFilesRelyOn)
{
    // Cuts each line from the equals sign on and turns the line end into a blank. Sections and
    // keys remain, in their order.
    const QString names = QString::fromStdString(Saved()).replace(QRegularExpression("(=.*)?\r\n"), " ");

    // The explicit length includes the zero byte, the upper half of "[" in little-endian UTF-16.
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
    // Sizes that differ from those set further down, so that the return to them can be seen.
    prog.resize(700, 600);
    prog.Renaming().resize(780, 760);
    const std::string atStart = Saved();
    prog.KonfigurationSpeichern(folder / "start.vqx");

    Main<QRadioButton>("rb_prozent").click();
    Main<QCheckBox>("act_propprozent").click();
    Retype(Main<QComboBox>("act_sizeprozent_y"), "33");
    Main<QRadioButton>("out_overwrite").click();
    // Blanks at the ends and quotes within them are what an ini reader tends to strip. They have
    // to come back unchanged.
    Main<QComboBox>("out_name").setEditText(" 'ä' ");
    In<QRadioButton>("sm_filter", "auswahl").click();
    // The order of these two clicks counts: the group box ticks all the JPEG extensions, and the
    // next click takes .jpg out again, which leaves the four expected at the end.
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

    // Going back to the start and forth again compares every saved line twice. A value that is
    // written but ignored on loading shows up in one of the two comparisons.
    prog.KonfigurationLaden(folder / "start.vqx", Tprog::LoadedFrom::Menu);
    EXPECT_EQ(Saved(), atStart);

    prog.KonfigurationLaden(folder / "changed.vqx", Tprog::LoadedFrom::Menu);
    EXPECT_EQ(Saved(), changed);
    EXPECT_THAT(prog.Filter().Filter().Extensions, testing::ElementsAre(".jpeg", ".jfif", ".jpe", ".jif"));
    // Whether this field can be used is not a value in the file. It has to follow from the
    // restored box suchenersetzen.
    EXPECT_TRUE(prog.Renaming().Find<QLineEdit>("suchenalt").isEnabled());
}

TEST_F(Configuration, TranslatesKeywordsAndPassesOverWhatMakesNoSense)
{
    Choose("m_einst_sprache_deutsch");
    const QRect before = prog.geometry();

    // Sections and keys are found in any case of letters, and the English placeholder becomes the
    // German one. A quality of 500 is cut to 100, whereas "maybe" leaves its box ticked and the
    // impossible geometry leaves the window where it is.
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
    // The renaming window takes over its state while hidden, and loading must not bring it up.
    EXPECT_TRUE(prog.Renaming().isMaximized());
    EXPECT_FALSE(prog.Renaming().isVisible());

    Load("[SP]\nPF=1\n", Tprog::LoadedFrom::StartUp);
    // The window system may maximize with a delay, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return prog.isMaximized(); }));
}

TEST_F(Configuration, ResettingLeavesTheSizeModeAlone)
{
    // Sets values that differ from the defaults, so that the reset has something to undo.
    Load("[PBRB]\nrb_faktor=1\nact_size800x600=1\nout_overwrite=1\n[PBED]\ninp_ordner=/"
         "x\n[PFCH]\npng=1\ninp_uv=0\n"
         "[OPCH]\npsdlayers=0\nprogressivaktiv=0\n[AS]\nN=0\nA=1\n");

    Choose("m_konfig_standard");

    const std::string saved = Saved();
    // The first two lines are the loaded values that survive. The others are defaults, even the
    // preset size. Each line is searched with its line ends, so "inp_ordner=" matches an empty
    // value alone.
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
    // The name has no extension, yet the file is opened below as web.vqx, so saving adds it.
    ExpectFileDialog(folder / "web");
    Choose("m_konfig_save");

    factor.setText("8");
    ExpectFileDialog(folder / "web.vqx");
    Choose("m_konfig_load");
    EXPECT_EQ(factor.text(), "7");
    // Saving and loading the same file share the entry m_konfig_8. A second one would have been
    // m_konfig_9.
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

    // A folder in the place of the file makes the save fail, even for root.
    fs::create_directory(file);
    ExpectBox("Auto.vqx");
    EXPECT_FALSE(prog.close());
    fs::remove(file);

    EXPECT_TRUE(prog.close());
    // Removing reports whether there was a file, so this proves the save and also clears the way
    // for the next one.
    EXPECT_TRUE(fs::remove(file));

    // Closing has hidden the window, so it is shown again before the other way out is tried.
    prog.show();
    Choose("m_datei_beenden");
    EXPECT_TRUE(fs::remove(file));

    prog.show();
    Choose("m_konfig_autosave_nie");
    EXPECT_TRUE(prog.close());
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(Configuration, AFileOfOneMiBInUtf16KeepsItsForeignKeys)
{
    // The file appears while the program is already running, so its foreign keys can survive only
    // if the save at close takes them over from the file.
    const fs::path startFile = WriteFile(programFolder / "Auto.vqx", Padded(folder.Path(), 1 << 20));
    Choose("m_konfig_autosave_alles");
    EXPECT_TRUE(prog.close());

    const std::string saved = RunTool({"iconv", "-f", "UTF-16", "-t", "UTF-8", startFile});
    EXPECT_THAT(saved, HasSubstr("[ZZ]\r\nmine=keep me\r\n"));
    EXPECT_THAT(saved, HasSubstr("\r\nkey0=xx"));
    EXPECT_THAT(saved, HasSubstr("\r\nlast=xx"));
    EXPECT_THAT(saved, HasSubstr("[AS]\r\nN=0\r\nA=1\r\n"));
}

TEST_F(Configuration, AParameterThatIsNoConfigurationDoesNotStopTheOthers)
{
    // The box is expected for the first parameter, and the second one still has to take effect.
    ExpectBox("binary.vqx");
    prog.TakeParameters({WriteFile(folder / "binary.vqx", std::string(100, '\0')),
                         WriteFile(folder / "good.vqx", "[PBED]\ned_faktor=5\n")});
    EXPECT_EQ(Main<QLineEdit>("ed_faktor").text(), "5");
}

/// What the user may have made, but the program cannot read, and why.
struct Unreadable {
    const char* Name;
    // Makes the content when the test runs. The folder is scratch space for those that need iconv.
    std::string (*Content)(const fs::path& folder);
    Text Why;
};

constexpr Text NotAText{"kein Text", "not a text"};

// The first is a proper configuration but for its byte order, and the second is a single character
// too long.
const Unreadable UnreadableFiles[] = {
    {"Utf16BigEndian",
     [](const fs::path& folder) { return "\xFE\xFF" + ToUtf16(folder, UsersOwn, "UTF-16BE"); }, NotAText},
    {"PastTheLongestText",
     [](const fs::path& /*folder*/) { return Grown({}, LongestText + 1, Measure::Characters, "\n"); },
     {"länger als 1.048.576 Zeichen", "longer than 1,048,576 characters"}},
    {"RandomBytes", [](const fs::path& /*folder*/) { return RandomBytes(4096); }, NotAText},
};

class UnreadableConfiguration : public Configuration, public testing::WithParamInterface<Unreadable> {
protected:
    /// Chooses a file that exists in the save dialog, and agrees to replace it.
    void ExpectReplacing(const fs::path& file)
    {
        // The handler has to schedule the answer before it accepts the dialog, since accepting
        // returns only after the question has been dealt with.
        Expect([file](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText(file.c_str());
            // The question comes while the dialog is being accepted.
            QTimer::singleShot(0, [file] {
                auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(question, nullptr);
                EXPECT_THAT(question->text().toStdString(), HasSubstr(file.filename().native()));
                question->button(QMessageBox::Yes)->click();
            });
            dialog.accept();
        });
    }

    // The message has to name the file, say in the chosen language that it is no configuration,
    // and give the particular reason.
    void ExpectExplains(const QString& message, const fs::path& file, Language language)
    {
        const std::string shown = message.toStdString();
        EXPECT_THAT(shown, HasSubstr(file.native()));
        EXPECT_THAT(shown,
                    HasSubstr(Text{"keine Konfiguration", "not a configuration"}.In(language).toStdString()));
        EXPECT_THAT(shown, HasSubstr(GetParam().Why.In(language).toStdString()));
    }
};

// A closing that succeeds ends the program, and no window can be shown after it: so the dialog comes first.
TEST_P(UnreadableConfiguration, IsNeverWrittenOver)
{
    const std::string content = GetParam().Content(folder.Path());

    Choose("m_einst_sprache_deutsch");
    const fs::path chosen = WriteFile(folder / "chosen.vqx", content);
    ExpectReplacing(chosen);
    ExpectExplains(MessageOf([this] { Choose("m_konfig_save"); }), chosen, Language::German);
    EXPECT_TRUE(ReadText(chosen) == content);
    // A save that was refused must not add the file to the menu.
    EXPECT_EQ(prog.findChild<QAction*>("m_konfig_8"), nullptr);

    Choose("m_einst_sprache_english");
    // Written after the program has started, so the save at close is the first to come upon it.
    const fs::path startFile = WriteFile(programFolder / "Auto.vqx", content);
    Choose("m_konfig_autosave_alles");
    bool closed = true;
    ExpectExplains(MessageOf([&] { closed = prog.close(); }), startFile, Language::English);
    EXPECT_FALSE(closed);
    // With saving switched off the program can be closed, and the file still has its old bytes.
    Choose("m_konfig_autosave_nie");
    EXPECT_TRUE(prog.close());
    EXPECT_TRUE(ReadText(startFile) == content);
}

INSTANTIATE_TEST_SUITE_P(, UnreadableConfiguration, testing::ValuesIn(UnreadableFiles),
                         [](const auto& test) { return test.param.Name; });

/// One start of the program on a folder, shown. A message that the start shows fails the test, unless
/// it is expected.
struct ProgramStart {
    // The program is constructed with the splash window, so this has to stay declared before it.
    Tstart splash;
    Tprog prog;

    explicit ProgramStart(const fs::path& programFolder) : prog(splash, {}, programFolder)
    {
        prog.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&prog));
        // Lets the pending events of the start run, so that the values can be read right after
        // construction.
        QApplication::processEvents();
    }
    // A start that was closed has told the program to end, and a dialog would not wait until the
    // main loop has run once more, as it does when the program ends.
    ~ProgramStart()
    {
        // Has to be queued before the loop starts, as nothing else would end the loop.
        QTimer::singleShot(0, [] { QApplication::exit(); });
        QApplication::exec();
    }
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    void Choose(const char* item) { prog.findChild<QAction*>(item)->trigger(); }
    QString Text(const char* control) { return prog.Find<QLineEdit>(control).text(); }
};

/// A start configuration in UTF-8 that another program wrote.
struct LargeStart {
    const char* Name;
    std::size_t Size;
    // The unit in which Size is given.
    Measure By;
    const char* LineEnd;
    bool HasTheWindowsSections; ///< Or only a foreign section, so that a save adds them.
    // False where the sections that a save adds would push the text past LongestText. The save
    // must then be refused.
    bool IsSavedAgain;
    bool EndsWithALineEnd = true;
};

const LargeStart LargeStarts[] = {
    {"Of600000Bytes", 600'000, Measure::Bytes, "\r\n", true, true},
    {"OfOneMiB", 1 << 20, Measure::Bytes, "\n", true, true},
    {"AtTheLongestText", LongestText, Measure::Characters, "\n", false, false},
    {"AtTheLongestTextWithoutALastLineEnd", LongestText, Measure::Characters, "\n", false, false, false},
};

/// Each start of the program on the one folder ends before the next begins, as a user's do.
class LargeStartConfiguration : public WindowFixture, public testing::WithParamInterface<LargeStart> {
protected:
    using Start = ProgramStart;

    /// The user's start configuration, which chose saving at close.
    std::string Content()
    {
        const LargeStart& param = GetParam();
        // N=0 and A=1 are what makes a start that reads this save when it is closed.
        std::string own = "[PBED]\ned_faktor=3\n[AS]\nN=0\nA=1\n";
        if (param.HasTheWindowsSections) {
            Start first(programFolder.Path());
            first.prog.Find<QLineEdit>("ed_faktor").setText("3");
            first.prog.Find<QComboBox>("out_name").setEditText("%name%-klein-ä");
            // Chosen so that own.vqx records saving at close. It is switched off again below, so
            // that this start leaves no file of its own behind.
            first.Choose("m_konfig_autosave_alles");
            first.prog.KonfigurationSpeichern(folder / "own.vqx");
            own = RunTool({"iconv", "-f", "UTF-16", "-t", "UTF-8", folder / "own.vqx"});
            first.Choose("m_konfig_autosave_nie");
        }
        if (param.LineEnd == std::string_view("\n"))
            own = WithLf(own);
        // Grown always ends with a line end. The text is therefore made one character longer and
        // loses that character again, which gives exactly Size.
        return param.EndsWithALineEnd ? Grown(own, param.Size, param.By, param.LineEnd)
                                      : WithoutTheLastLineEnd(Grown(own, param.Size + 1, param.By, "\n"));
    }
};

TEST_P(LargeStartConfiguration, IsReadAgainOnceSavedOrLeftAsItWas)
{
    const std::string content = Content();
    // Measures the text independently of the helper that built it: UTF-16LE without a mark has two
    // bytes for each unit.
    const std::size_t size =
        GetParam().By == Measure::Bytes
            ? content.size()
            : RunTool({"iconv", "-f", "UTF-8", "-t", "UTF-16LE", WriteFile(folder / "text", content)})
                      .size() /
                  2;
    ASSERT_EQ(size, GetParam().Size);
    const fs::path startFile = programFolder / "Auto.vqx";
    // The second way switches off saving at close before it closes, so that the file can come only
    // from the menu item.
    const std::pair<const char*, std::function<bool(Start&)>> ways[] = {
        {"at close", [](Start& first) { return first.prog.close(); }},
        {"from the menu",
         [](Start& first) {
             first.Choose("m_konfig_save_start");
             first.Choose("m_konfig_autosave_nie");
             return first.prog.close();
         }},
    };

    for (const auto& [way, save] : ways) {
        SCOPED_TRACE(way);
        WriteFile(startFile, content);
        // A start can be neither copied nor moved, so it is built in place. The optional allows it
        // to end before the next one begins.
        std::optional<Start> first(std::in_place, programFolder.Path());
        EXPECT_EQ(first->Text("ed_faktor"), "3");
        if (!GetParam().IsSavedAgain) {
            bool closed = true;
            const std::string shown = MessageOf([&] { closed = save(*first); }).toStdString();
            EXPECT_THAT(shown, HasSubstr("\"" + startFile.native() + "\""));
            EXPECT_THAT(shown, HasSubstr("longer than 1,048,576 characters, and could not be read again"));
            // A refused save at close keeps the program open until saving is switched off. The way
            // from the menu has already done that and closes.
            if (std::string_view(way) == "at close") {
                EXPECT_FALSE(closed);
                first->Choose("m_konfig_autosave_nie");
                EXPECT_TRUE(first->prog.close());
            }
            EXPECT_TRUE(ReadText(startFile) == content);
            continue;
        }
        EXPECT_TRUE(save(*first));
        // The first start has to be over before the file is judged and read by another.
        first.reset();

        // Past what a limit on the bytes of the file would have let through.
        EXPECT_GT(fs::file_size(startFile), std::uintmax_t{1} << 20);
        const std::string saved = RunTool({"iconv", "-f", "UTF-16", "-t", "UTF-8", startFile});
        // The foreign section has to come back complete and at the end, with its line ends turned
        // into CR LF.
        EXPECT_TRUE(saved.ends_with(WithCrLf(content.substr(content.find("[Fremd]")))));
        // Looks only in front of the foreign section, where the program's own values stand.
        EXPECT_THAT(saved.substr(0, saved.find("[Fremd]")), HasSubstr("out_name=%name%-klein-ä\r\n"));

        Start next(programFolder.Path());
        EXPECT_EQ(next.Text("ed_faktor"), "3");
        EXPECT_EQ(next.prog.Find<QComboBox>("out_name").currentText(), "%name%-klein-ä");
        next.Choose("m_konfig_autosave_nie");
    }
}

INSTANTIATE_TEST_SUITE_P(, LargeStartConfiguration, testing::ValuesIn(LargeStarts),
                         [](const auto& test) { return test.param.Name; });

using LongestStartConfiguration = WindowFixture;

TEST_F(LongestStartConfiguration, IsCountedAsItsOwnTextAndNotOneCharacterMore)
{
    const fs::path startFile = programFolder / "Auto.vqx";
    // One character more than the limit, less its last line end, is exactly the longest text.
    const std::string longest =
        WithoutTheLastLineEnd(Grown("[PBED]\ned_faktor=3\n", LongestText + 1, Measure::Characters, "\n"));
    // The second text is larger by one byte for each line, yet counts the same, as a line end is
    // one character.
    for (const std::string& text : {longest, WithCrLf(longest)}) {
        SCOPED_TRACE(text.find('\r') == std::string::npos ? "LF" : "CR LF");
        WriteFile(startFile, text);
        EXPECT_EQ(ProgramStart(programFolder.Path()).Text("ed_faktor"), "3");

        // Lengthens the last value by one character, which is one more than the limit.
        WriteFile(startFile, text + "x");
        const std::string shown = MessageOf([&] {
                                      Tstart splash;
                                      Tprog refused(splash, {}, programFolder.Path());
                                      refused.show();
                                      QApplication::processEvents();
                                      // The default, since nothing of the refused file may be
                                      // taken over.
                                      EXPECT_EQ(refused.Find<QLineEdit>("ed_faktor").text(), "2");
                                  }).toStdString();
        EXPECT_THAT(shown, HasSubstr(startFile.native()));
        EXPECT_THAT(shown, HasSubstr("not a configuration"));
        EXPECT_THAT(shown, HasSubstr("longer than 1,048,576 characters"));
        EXPECT_TRUE(ReadText(startFile) == text + "x");
    }
}

TEST(StartConfiguration, YieldsToOneThatIsHandedOverDuringTheSplash)
{
    const TempFolder folder;
    WriteFile(folder / "Auto.vqx", "[PBED]\ned_faktor=auto\n");
    const fs::path other = WriteFile(folder / "other.vqx", "[PBED]\ned_faktor=other\n");
    Tstart start;
    Tprog prog(start, {}, folder.Path());

    // Comes before any events have been processed, and prog.show() is not called. The file handed
    // over has to win over Auto.vqx, and the window has to come up by itself.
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
    // Builds a new program for each call, so that no value is carried over from the start before.
    const auto valuesAfterStart = [&](const std::vector<fs::path>& parameters) {
        Tstart start;
        Tprog prog(start, parameters, folder.Path());
        prog.show();
        QApplication::processEvents();
        // Either way the menu ends with its first file entry, so the start does not list two
        // files.
        EXPECT_EQ(prog.findChild<QMenu*>("m_konfig")->actions().back()->objectName(), "m_konfig_8");
        return prog.Find<QLineEdit>("ed_faktor").text() + ' ' + prog.Find<QLineEdit>("ed_filesize").text();
    };

    EXPECT_EQ(valuesAfterStart({}), "auto auto");
    // The size is the default 100 and not "auto", which shows that Auto.vqx was not loaded
    // underneath the named file.
    EXPECT_EQ(valuesAfterStart({other}), "other 100");
}

} // namespace
} // namespace app

// What can arrive while a run or a folder search lets pending events through.

#include "tests/app/GrayImage.h"
#include "tests/app/windows/ProgramFixture.h"
#include "tests/support/Tools.h"

#include <QWindow>

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace support;
using testing::ElementsAre;

enum class Arrival { Cancel, LanguageSwitch, Images, Configuration, Close };

struct Case {
    const char* Name;
    Arrival What;
    const char* Listed = "b c d"; ///< After a search that it interrupts behind the first file.
    const char* Saved = "b c d";  ///< After a run that it interrupts in the second.
};

constexpr Case Cases[] = {
    {.Name = "Cancel", .What = Arrival::Cancel, .Listed = "b", .Saved = "b c"},
    {.Name = "LanguageSwitch", .What = Arrival::LanguageSwitch},
    {.Name = "Images", .What = Arrival::Images, .Listed = "a b c d e"},
    {.Name = "Configuration", .What = Arrival::Configuration},
    {.Name = "Close", .What = Arrival::Close},
};

class Reentry : public ProgramFixture, public testing::WithParamInterface<Case> {
protected:
    Reentry()
    {
        const fs::path image = WriteGrayImage(later / "folder/a.png");
        for (const fs::path& copy : {folder / "b.png", folder / "c.png", folder / "d.png", later / "e.png"})
            fs::copy_file(image, copy);
    }

    /// Lets the case's event arrive with the pending events that follow the progress line's text.
    void ArriveAt(const QString& line)
    {
        QObject::connect(&poll_, &QTimer::timeout, [this, line] {
            if (!ProgressText("Label3").endsWith(line))
                return;
            poll_.stop();
            const QString before = ProgressText("Label3");
            Arrive();
            EXPECT_EQ(ProgressText("Label3"), before);
            EXPECT_TRUE(prog.Progress().isVisible() && prog.Progress().isEnabled());
            EXPECT_FALSE(prog.isEnabled());
        });
        poll_.start(0);
    }

    void ExpectIdle(const Text& lastTitle)
    {
        EXPECT_FALSE(poll_.isActive()) << "nothing has arrived";
        EXPECT_TRUE(prog.isVisible() && prog.isEnabled());
        EXPECT_FALSE(prog.Progress().isVisible());
        EXPECT_EQ(ProgressText("Label1"), lastTitle.In(start.ChosenLanguage()));
    }

    QString Listed()
    {
        QStringList names;
        for (const fs::path& file : List().Table().Paths())
            names << file.stem().c_str();
        return names.join(' ');
    }

    /// The sources that have an output by the settings that the window starts with.
    QString Saved()
    {
        QStringList names;
        for (const std::string& file : folder.Files()) {
            if (file.ends_with("-1.png") &&
                RunTool({"identify", "-format", "%wx%h", folder / file}) == "640x480")
                names << file.substr(0, 1).c_str();
        }
        return names.join(' ');
    }

    TempFolder later;

private:
    QString ProgressText(const char* label) { return prog.Progress().Find<QLabel>(label).text(); }

    void Arrive()
    {
        switch (GetParam().What) {
        case Arrival::Cancel:
            return prog.Progress().Find<QPushButton>("Abbrechen").click();
        case Arrival::LanguageSwitch:
            return Choose("m_einst_sprache_deutsch");
        case Arrival::Images:
            return HandOver({later / "folder", later / "e.png"});
        case Arrival::Configuration:
            HandOver({WriteFile(later / "other.vqx", "[PBRB]\nrb_faktor=1\n[PBCB]\nout_name=other%num%\n"
                                                     "[PFRB]\nauswahl=1\n[PFCH]\ngif=1\n")});
            EXPECT_TRUE(Main<QRadioButton>("rb_faktor").isChecked());
            return;
        case Arrival::Close:
            EXPECT_FALSE(prog.windowHandle()->close());
            return;
        }
    }

    QTimer poll_;
};

TEST_P(Reentry, DuringASearch)
{
    ArriveAt("1 Images analyzed");
    HandOver({folder.Path()});

    ExpectIdle({"Bilder werden analysiert", "Analyzing Images"});
    EXPECT_EQ(Listed(), GetParam().Listed);

    Choose("m_datei_delall");
    Choose("m_konfig_standard");
    Drop({folder.Path()});
    EXPECT_EQ(Listed(), "b c d");
}

TEST_P(Reentry, DuringARun)
{
    HandOver({folder.Path()});
    ArriveAt("/c.png (2/3)");
    Choose("m_datei_konvert");

    ExpectIdle({"Bilder werden bearbeitet", "Processing"});
    EXPECT_EQ(Saved(), GetParam().Saved);
    EXPECT_EQ(Listed(), GetParam().What == Arrival::Images ? "a b c d e" : "b c d");
    EXPECT_FALSE(fs::exists(later / "e-1.png"));

    Main<QComboBox>("out_name").setEditText("%name%-again");
    Choose("m_datei_konvert");
    EXPECT_TRUE(fs::exists(folder / "d-again.png"));
}

INSTANTIATE_TEST_SUITE_P(, Reentry, testing::ValuesIn(Cases),
                         [](const auto& test) { return test.param.Name; });

using HandingOver = ProgramFixture;

TEST_F(HandingOver, WaitsForAnOpenDialog)
{
    const fs::path image = WriteGrayImage(folder / "a.png");
    for (const char* opensDialog : {"m_konfig_start", "m_einst_filter", "m_datei_open"}) {
        Choose("m_datei_delall");
        Expect([&](QDialog&) {
            HandOver({WriteFile(folder / "no image", ""), image});
            EXPECT_EQ(List().Table().Count(), 0U) << opensDialog;
        });
        Expect("Format not supported");

        Choose(opensDialog);
        QApplication::processEvents();
        EXPECT_THAT(List().Table().Paths(), ElementsAre(image)) << opensDialog;
    }
}

} // namespace
} // namespace app

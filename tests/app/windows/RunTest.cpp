#include "tests/app/GrayImage.h"
#include "tests/app/OrientedPhotos.h"
#include "tests/app/windows/ProgramFixture.h"
#include "tests/support/ColorProfiles.h"
#include "tests/support/Tools.h"

namespace app {
namespace {

using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;

class RunFromWindow : public ProgramFixture {
protected:
    RunFromWindow() { prog.TakeParameters({WriteGrayImage(folder / "b.png", 40, 20)}); }

    void Click(const char* name) { Main<QAbstractButton>(name).click(); }

    /// Runs, and takes the output away again.
    std::string OutputAs(const char* format)
    {
        Choose("m_datei_konvert");
        const std::filesystem::path output = folder / folder.Files().front();
        std::string description = RunTool({"identify", "-format", format, output});
        std::filesystem::remove(output);
        return description;
    }
};

TEST_F(RunFromWindow, EverySizeModeReadsItsOwnControls)
{
    const auto size = [this] { return OutputAs("%wx%h"); };
    Click("act_size240x320");
    EXPECT_EQ(size(), "320x160");
    Click("act_sizeprop");
    In<QCheckBox>("optionen", "act_sizehochquerformat").click();
    EXPECT_EQ(size(), "240x320");

    Click("rb_benutzer");
    Retype(Main<QComboBox>("act_sizebenutzer_x"), "10");
    EXPECT_EQ(size(), "10x5");

    Click("rb_prozent");
    Click("act_propprozent");
    Retype(Main<QComboBox>("act_sizeprozent_y"), "50");
    EXPECT_EQ(size(), "30x10");

    Click("rb_faktor");
    EXPECT_EQ(size(), "80x40");
    In<QCheckBox>("optionen", "act_sizekleiner").click();
    EXPECT_EQ(size(), "40x20");

    Click("rb_filesize");
    Main<QLineEdit>("ed_filesize").setText("many");
    ExpectBox(NumbersOnly);
    Choose("m_datei_konvert");
    EXPECT_THAT(folder.Files(), ElementsAre("b.png"));
}

TEST_F(RunFromWindow, TheOutputPageAndTheOptionsDecideTheFile)
{
    ChooseItem(Main<QComboBox>("out_ordner"), R"(%folder%\new)");
    ChooseItem(Main<QComboBox>("out_name"), "%name% (%width%x%height%)");
    ChooseItem(Main<QComboBox>("out_format"), "*.jpg - JPEG-Image");
    In<QScrollBar>("optionen", "ScrollBar1").setValue(60);
    Main<QTabWidget>("pc_main").setCurrentIndex(2);
    Click("durchfuehren");

    EXPECT_EQ(RunTool({"identify", "-format", "%m %Q %[interlace]", folder / "new/b (40x20).jpg"}),
              "JPEG 60 JPEG");
}

TEST_F(RunFromWindow, EveryFormatThatHoldsAColorProfileGetsTheSourcesOwn)
{
    const platform::Bytes profile = GrownProfile(AdobeRgbProfile, 1'600'000);
    const std::filesystem::path profileFile = WriteFile(programFolder / "large.icc", profile);
    std::vector<std::filesystem::path> sources;
    for (const char* name : {"j.jpg", "n.png", "t.tif", "s.psd"}) {
        sources.push_back(folder / name);
        RunTool({"convert", "-size", "48x32", "gradient:red-blue", "-profile", profileFile, sources.back()});
    }
    prog.TakeParameters(sources);
    ChooseItem(Main<QComboBox>("out_ordner"), R"(%folder%\new)");
    ChooseItem(Main<QComboBox>("out_name"), "%name%");

    for (const auto& [extension, item] : {std::pair{"jpg", "*.jpg - JPEG-Image"},
                                          {"png", "*.png - PNG-Image"},
                                          {"tif", "*.tif - TIFF-Image"}}) {
        ChooseItem(Main<QComboBox>("out_format"), item);
        Choose("m_datei_konvert");
        for (std::filesystem::path output : sources) {
            output = (folder / "new" / output.filename()).replace_extension(extension);
            EXPECT_EQ(EmbeddedProfile(output), profile) << output;
        }
        EXPECT_THAT(EmbeddedProfile((folder / "new/b").replace_extension(extension)), IsEmpty());
    }
}

TEST_F(RunFromWindow, ClosingTheOverwriteQuestionCancelsAndTheNextRunAsksAgain)
{
    prog.TakeParameters({WriteGrayImage(folder / "c.png")});
    const std::string before = ReadText(folder / "b.png");
    Click("out_overwrite");

    Expect(&QDialog::close);
    Choose("m_datei_konvert");
    EXPECT_EQ(ReadText(folder / "b.png"), before);
    EXPECT_TRUE(prog.isEnabled());

    Expect("b.png", "OKalle");
    Choose("m_datei_konvert");
    EXPECT_EQ(RunTool({"identify", "-format", "%wx%h", folder / "c.png"}), "640x480");
}

TEST_F(RunFromWindow, AJpegKeepsItsIPTCRecords)
{
    const std::filesystem::path source = folder / "news.jpg";
    RunTool({"convert", "-size", "60x40", "gradient:red-blue", source});
    RunTool({"exiftool", "-q", "-overwrite_original", "-IPTC:Caption-Abstract=Ein Ziegenbock am Zaun",
             "-IPTC:Keywords+=Ziege", "-IPTC:Keywords+=Zaun", "-IPTC:By-line=A. Fotograf", "-IPTC:City=Bern",
             "-IPTC:CopyrightNotice=(c) Agentur", source});
    prog.TakeParameters({source});
    ChooseItem(Main<QComboBox>("out_ordner"), R"(%folder%\new)");
    ChooseItem(Main<QComboBox>("out_name"), "%name%");
    ChooseItem(Main<QComboBox>("out_format"), "*.jpg - JPEG-Image");
    Choose("m_datei_konvert");

    const auto iptc = [](const std::filesystem::path& file) {
        return RunTool({"exiftool", "-a", "-G1", "-s", "-IPTC:all", file});
    };
    EXPECT_THAT(iptc(source), testing::HasSubstr("Ziege, Zaun"));
    EXPECT_EQ(iptc(folder / "new/news.jpg"), iptc(source));
}

/// Sources of one run whose outputs would take the name of another source, or of one another.
class RunOverItsOwnFilesFromWindow : public ProgramFixture {
protected:
    RunOverItsOwnFilesFromWindow()
    {
        // The size of each output tells whose picture it shows.
        Main<QAbstractButton>("act_size640x480").click();
        ChooseItem(Main<QComboBox>("out_name"), "<keep>");
        ChooseItem(Main<QComboBox>("out_format"), "*.jpg - JPEG-Image");
    }

    /// In the format that the name gives.
    std::filesystem::path Picture(const char* name, const char* size)
    {
        RunTool({"convert", "-size", size, "xc:gray", folder / name});
        return folder / name;
    }

    /// Lists the sources anew, in this order, and notes them as they are.
    void ListAnew(const std::vector<std::filesystem::path>& sources)
    {
        List().RemoveAll();
        prog.TakeParameters(sources);
        before_.clear();
        for (const std::filesystem::path& source : sources)
            before_.emplace_back(source, ReadText(source));
    }

    /// Expects the window to show the file and the title, and presses its button.
    void ExpectAbout(const char* window, const QString& title, const std::filesystem::path& file,
                     const char* button)
    {
        Expect([=](QDialog& shown) {
            EXPECT_EQ(shown.objectName().toStdString(), window);
            EXPECT_EQ(shown.findChild<QLabel*>("Label1")->text(), title);
            EXPECT_THAT(shown.findChild<QLabel*>("Label3")->text().toStdString(),
                        testing::HasSubstr(file.native()));
            shown.findChild<QPushButton*>(button)->click();
        });
    }
    void ExpectSaveError(const std::filesystem::path& target)
    {
        ExpectAbout("sm_meldung", "Saving Error", target, "OK");
    }

    static std::string Shape(const std::filesystem::path& file)
    {
        return RunTool({"identify", "-format", "%m %wx%h", file});
    }

    /// Of the sources that the run did not write.
    void ExpectUntouched(const std::filesystem::path& except = {})
    {
        for (const auto& [source, content] : before_)
            EXPECT_TRUE(source == except || ReadText(source) == content) << source;
    }

private:
    std::vector<std::pair<std::filesystem::path, std::string>> before_;
};

TEST_F(RunOverItsOwnFilesFromWindow, NoOutputReplacesAnotherSourceInEitherOrder)
{
    for (const bool jpegFirst : {true, false}) {
        const std::filesystem::path jpeg = Picture("x.jpg", "40x30");
        const std::filesystem::path png = Picture("x.png", "30x40");
        ListAnew(jpegFirst ? std::vector{jpeg, png} : std::vector{png, jpeg});
        if (!jpegFirst)
            ExpectSaveError(jpeg);
        ExpectAbout("sm_achtung", "File already exists", jpeg, "OKalle");
        if (jpegFirst)
            ExpectSaveError(jpeg);
        Choose("m_datei_konvert");

        EXPECT_EQ(Shape(jpeg), "JPEG 640x480");
        ExpectUntouched(jpeg);
        EXPECT_THAT(folder.Files(), ElementsAre("x.jpg", "x.png"));
    }
}

TEST_F(RunOverItsOwnFilesFromWindow, OneNewFileIsWrittenOnceInEitherOrder)
{
    ChooseItem(Main<QComboBox>("out_ordner"), R"(%folder%\new)");
    const std::vector sources{Picture("a.jpg", "40x30"), Picture("a.png", "30x40"),
                              Picture("a.gif", "40x40")};
    const std::filesystem::path target = folder / "new/a.jpg";
    for (const bool jpegFirst : {true, false}) {
        std::filesystem::remove_all(folder / "new");
        ListAnew(jpegFirst ? sources : std::vector(sources.rbegin(), sources.rend()));
        ExpectSaveError(target);
        ExpectSaveError(target);
        Choose("m_datei_konvert");

        EXPECT_EQ(Shape(target), jpegFirst ? "JPEG 640x480" : "JPEG 480x480");
        ExpectUntouched();
        EXPECT_THAT(folder.Files(), ElementsAre("a.gif", "a.jpg", "a.png", "new/a.jpg"));
    }
}

/// Photos as cameras leave them: stored on their side, mirrored or upside down, with Exif data that says so.
using RunTurnedPhotosFromWindow = ProgramFixture;

TEST_F(RunTurnedPhotosFromWindow, FitsEachAsSeenAndShowsItSoInEveryFormat)
{
    std::vector<std::filesystem::path> sources;
    for (int orientation = 1; orientation <= 8; ++orientation)
        sources.push_back(WriteOrientedPhoto(folder / fmt::format("{}.jpg", orientation), orientation));
    prog.TakeParameters(sources);
    Main<QAbstractButton>("rb_benutzer").click();
    Retype(Main<QComboBox>("act_sizebenutzer_x"), "60");
    Retype(Main<QComboBox>("act_sizebenutzer_y"), "48");
    ChooseItem(Main<QComboBox>("out_name"), "%name% (%width%x%height%)");

    for (const bool turnsTheBox : {false, true}) {
        In<QCheckBox>("optionen", "act_sizehochquerformat").setChecked(turnsTheBox);
        for (const auto& [item, extension] :
             {std::pair{"*.jpg - JPEG-Image", ".jpg"}, {"*.png - PNG-Image", ".png"}}) {
            ChooseItem(Main<QComboBox>("out_format"), item);
            Choose("m_datei_konvert");
            for (int orientation = 1; orientation <= 8; ++orientation) {
                // The list and the names show the size as stored.
                const auto output = folder / fmt::format("{} (120x80){}", orientation, extension);
                ExpectSeenAsTheSource(output, sources[orientation - 1], BoxFor(orientation, turnsTheBox));
                std::filesystem::remove(output);
            }
        }
    }
    EXPECT_THAT(folder.Files(), testing::SizeIs(8));
}

} // namespace
} // namespace app

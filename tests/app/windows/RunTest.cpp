/*
 * Runs conversions from the main window and judges the written files with outside tools such as
 * ImageMagick's identify and exiftool. A fixture or test lists the sources, the test sets size
 * mode, output folder, name and format on the controls, and a menu entry or button starts the run.
 * Controls and list keep their state from one run to the next within a test, so the order of
 * clicks matters. Answers to message boxes are queued before the run that shows the boxes. What a
 * run may rewrite is compared with fixed values, and much of the rest with the source.
 */
#include "ImageLib/core/PixelBuffer.h"
#include "platform/base/FileStream.h"
#include "tests/app/GrayImage.h"
#include "tests/app/OrientedPhotos.h"
#include "tests/app/windows/ProgramFixture.h"
#include "tests/metadata/CameraPhotos.h"
#include "tests/metadata/CrowdedExif.h"
#include "tests/metadata/ExifComparison.h"
#include "tests/metadata/Fixtures.h"
#include "tests/support/ColorProfiles.h"
#include "tests/support/Tools.h"

#include <functional>

namespace app {
namespace {

using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;

// Starts with b.png, 40 x 20 pixels, in the list. It takes part in each run until a test calls
// RemoveAll, so its output turns up beside those of the sources that a test adds.
class RunFromWindow : public ProgramFixture {
protected:
    RunFromWindow() { prog.TakeParameters({WriteGrayImage(folder / "b.png", 40, 20)}); }

    void Click(const char* name) { Main<QAbstractButton>(name).click(); }

    /// Runs, and takes the output away again.
    std::string OutputAs(const char* format)
    {
        // front() stands for the output, so its name has to come ahead of b.png in the listing.
        // Removing it brings the folder back to the source alone, and the next call again finds a
        // single new file.
        Choose("m_datei_konvert");
        const std::filesystem::path output = folder / folder.Files().front();
        std::string description = RunTool({"identify", "-format", format, output});
        std::filesystem::remove(output);
        return description;
    }

    /// Runs into "new", where each output is a JPEG of its source's name.
    void RunIntoNewJpegs()
    {
        // %folder% is replaced by the folder of each source, so a source in a subfolder gets a
        // "new" of its own there. The name entry leaves the size out, which lets the tests compute
        // an output's path from its source's.
        ChooseItem(Main<QComboBox>("out_ordner"), R"(%folder%\new)");
        ChooseItem(Main<QComboBox>("out_name"), "%name%");
        ChooseItem(Main<QComboBox>("out_format"), "*.jpg - JPEG-Image");
        Choose("m_datei_konvert");
    }

    /// The same, each output half as wide and half as high as its source.
    void RunIntoNewJpegsOfHalfTheSize()
    {
        Click("rb_prozent");
        Retype(Main<QComboBox>("act_sizeprozent_x"), "50");
        Retype(Main<QComboBox>("act_sizeprozent_y"), "50");
        RunIntoNewJpegs();
    }

    /// A JPEG without metadata.
    std::string PhotoOf640x480()
    {
        const std::filesystem::path picture = folder / "picture.jpg";
        RunTool({"convert", "-size", "640x480", "gradient:red-blue", picture});
        std::string image = ReadText(picture);
        std::filesystem::remove(picture);
        return image;
    }

    /// The data of an Exif segment that holds only the pixel dimensions of that JPEG, which the run
    /// refreshes in the XMP packet too.
    static std::string ExifWithPixelDimensions()
    {
        // The first directory begins at 8, behind the TIFF header, and takes 2 bytes for its
        // count, 12 for one entry and 4 for the next offset: 8 + 18 = 26, where the second begins.
        // The entry 0x8769 points there. An entry added to the first directory moves both 26s by
        // 12.
        metadata::RawBlock exif(std::endian::little);
        exif.PutDirectory(8, {{0x8769, 4, 1, 26}})
            .PutDirectory(26, {{0xA002, 4, 1, 640}, {0xA003, 4, 1, 480}});
        return exif.Block();
    }

    /// What exiftool says of all the tags of the file, duplicates too.
    static std::string ExifTool(std::vector<std::string> arguments, const std::filesystem::path& file)
    {
        arguments.insert(arguments.begin(), {"exiftool", "-a"});
        arguments.push_back(file);
        return RunTool(arguments);
    }

    /// Runs into "new" once for each output format that holds a colour profile, with its extension.
    void RunIntoEachFormatWithAProfile(const std::function<void(const char* extension)>& check)
    {
        ChooseItem(Main<QComboBox>("out_ordner"), R"(%folder%\new)");
        ChooseItem(Main<QComboBox>("out_name"), "%name%");
        for (const auto& [extension, item] : {std::pair{"jpg", "*.jpg - JPEG-Image"},
                                              {"png", "*.png - PNG-Image"},
                                              {"tif", "*.tif - TIFF-Image"}}) {
            ChooseItem(Main<QComboBox>("out_format"), item);
            Choose("m_datei_konvert");
            check(extension);
        }
    }
};

TEST_F(RunFromWindow, EverySizeModeReadsItsOwnControls)
{
    const auto size = [this] { return OutputAs("%wx%h"); };
    // The size button gives a box of 240 x 320, which is turned to 320 x 240 for a picture wider
    // than high: 40 x 20 grows eightfold to 320 x 160. With proportions and turning switched off,
    // the picture is stretched to exactly 240 x 320.
    Click("act_size240x320");
    EXPECT_EQ(size(), "320x160");
    Click("act_sizeprop");
    In<QCheckBox>("optionen", "act_sizehochquerformat").click();
    EXPECT_EQ(size(), "240x320");

    Click("rb_benutzer");
    // Just the width is typed, and the height follows as 20 * 10 / 40 = 5, although act_sizeprop
    // was switched off above: this mode doesn't go by it.
    Retype(Main<QComboBox>("act_sizebenutzer_x"), "10");
    EXPECT_EQ(size(), "10x5");

    Click("rb_prozent");
    // Uncouples the two percentages. The height takes the 50 typed here, 10 of 20, while the width
    // keeps the 75 percent it had, 30 of 40.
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
    // The scroll bar sets the JPEG quality that identify reports as 60. The last word of its
    // answer is the interlace scheme, JPEG for a progressive file.
    In<QScrollBar>("optionen", "ScrollBar1").setValue(60);
    Main<QTabWidget>("pc_main").setCurrentIndex(2);
    Click("durchfuehren");

    EXPECT_EQ(RunTool({"identify", "-format", "%m %Q %[interlace]", folder / "new/b (40x20).jpg"}),
              "JPEG 60 JPEG");
}

TEST_F(RunFromWindow, EveryFormatThatHoldsAColorProfileGetsTheSourcesOwn)
{
    // A JPEG segment carries at most 65,519 bytes of a profile besides its 14-byte ICC header, so
    // 1,600,000 bytes need 25 segments. Writer and reader have to split and join them in order for
    // the comparison below to hold.
    const platform::Bytes profile = GrownProfile(AdobeRgbProfile, 1'600'000);
    const std::filesystem::path profileFile = WriteFile(programFolder / "large.icc", profile);
    std::vector<std::filesystem::path> sources;
    for (const char* name : {"j.jpg", "n.png", "t.tif", "s.psd"}) {
        sources.push_back(folder / name);
        RunTool({"convert", "-size", "48x32", "gradient:red-blue", "-profile", profileFile, sources.back()});
    }
    prog.TakeParameters(sources);

    RunIntoEachFormatWithAProfile([&](const char* extension) {
        for (std::filesystem::path output : sources) {
            output = (folder / "new" / output.filename()).replace_extension(extension);
            EXPECT_EQ(EmbeddedProfile(output), profile) << output;
        }
        // Guards against a profile left over from another source of the same run: b.png has none,
        // and neither may its outputs.
        EXPECT_THAT(EmbeddedProfile((folder / "new/b").replace_extension(extension)), IsEmpty());
    });
}

TEST_F(RunFromWindow, NoOutputCarriesADamagedColorProfile)
{
    const platform::Bytes sound = platform::ReadFile(AdobeRgbProfile);
    std::vector<DamagedProfile> profiles = DamagedProfiles(AdobeRgbProfile);
    // The undamaged profile goes through the same steps as the others. Without it, a program that
    // drops each profile would pass.
    profiles.push_back({"no damage", sound});
    std::vector<std::pair<std::filesystem::path, platform::Bytes>> sources;
    for (const std::string extension : {"jpg", "png", "tif", "jp2"}) {
        const std::filesystem::path plain = programFolder / ("plain." + extension);
        if (extension != "jp2") {
            RunTool({"convert", "-size", "48x32", "gradient:red-blue", plain});
        } else {
            RunTool({"convert", "-size", "48x32", "gradient:red-blue", programFolder / "plain.ppm"});
            RunTool({"opj_compress", "-i", programFolder / "plain.ppm", "-o", plain, "-n", "3"});
        }
        for (const DamagedProfile& profile : profiles) {
            // The running number gives each source a stem of its own, so outputs of one format
            // can't overwrite one another. It also ties a source to its profile: the profiles
            // repeat for each extension in the same order, so with five of them source 7 would
            // carry profile 7 % 5 = 2, counted from 0.
            sources.emplace_back(folder / (std::to_string(sources.size()) + "." + extension),
                                 profile.Profile);
            std::filesystem::copy_file(plain, sources.back().first);
        }
    }
    EmbedProfiles(sources);
    std::vector<std::filesystem::path> files;
    std::ranges::transform(sources, std::back_inserter(files),
                           [](const auto& source) { return source.first; });
    prog.TakeParameters(files);

    RunIntoEachFormatWithAProfile([&](const char* extension) {
        std::vector<std::filesystem::path> outputs;
        std::ranges::transform(files, std::back_inserter(outputs), [&](const std::filesystem::path& file) {
            return (folder / "new" / file.filename()).replace_extension(extension);
        });
        const std::vector<platform::Bytes> carried = EmbeddedProfiles(outputs);
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            const platform::Bytes& profile = sources[i].second;
            // A profile is carried whole or not at all: byte for byte if it is sound, and an empty
            // result if it is damaged.
            EXPECT_EQ(carried[i], profile == sound ? sound : platform::Bytes())
                << profiles[i % profiles.size()].Damage << " in " << files[i] << " to " << outputs[i];
        }
    });
}

TEST_F(RunFromWindow, AFileSizeGivesIconsAndCursorsOfAtMost256Pixels)
{
    // Smooth photos make small files, so that the first guess from the source's size is far too large.
    for (const char* size : {"640x480", "900x600"})
        RunTool({"convert", "-size", size, "gradient:red-blue", folder / fmt::format("{}.jpg", size)});
    // b.png is still listed, so the loop below also checks a source that must grow: 40 x 20 pixels
    // at 32 bits are just 3,200 bytes.
    prog.TakeParameters({folder / "640x480.jpg", folder / "900x600.jpg"});
    Click("rb_filesize");
    Main<QLineEdit>("ed_filesize").setText("40");
    ChooseItem(Main<QComboBox>("out_name"), "%name%");

    for (const auto& [extension, item] :
         {std::pair{"ico", "*.ico - Icon-Image"}, {"cur", "*.cur - Cursor-Image"}}) {
        ChooseItem(Main<QComboBox>("out_format"), item);
        Choose("m_datei_konvert");
        for (const char* name : {"b", "640x480", "900x600"}) {
            const std::filesystem::path output = folder / fmt::format("{}.{}", name, extension);
            int width = 0;
            int height = 0;
            ASSERT_EQ(std::sscanf(RunTool({"icotool", "-l", output}).c_str(),
                                  "--icon --index=1 --width=%d --height=%d --bit-depth=32", &width, &height),
                      2)
                << output;
            // Two readers must agree on the size. The 40 KB have to be met within 0.8 KB, or 2
            // percent.
            EXPECT_EQ(RunTool({"identify", "-format", "%wx%h", output}), fmt::format("{}x{}", width, height));
            EXPECT_LE(std::max(width, height), 256) << output;
            EXPECT_NEAR(std::filesystem::file_size(output) / 1024.0, 40, 0.8) << output;
        }
    }
}

TEST_F(RunFromWindow, APsdHasNoSideLongerThan30000Pixels)
{
    // Takes b.png off the list but not off the disk, so it still shows up among the files below
    // though no run here writes it.
    List().RemoveAll();
    // ImageMagick takes no image this wide.
    const std::filesystem::path plain =
        WriteFile(programFolder / "strip.ppm", RunTool({"ppmmake", "gray", "40000", "60"}));
    WriteFile(folder / "strip.png", RunTool({"pnmtopng", plain}));
    prog.TakeParameters({folder / "strip.png"});
    ChooseItem(Main<QComboBox>("out_name"), "%name%");
    ChooseItem(Main<QComboBox>("out_format"), "*.psd - Photoshop-Image");
    Click("rb_faktor");
    Main<QLineEdit>("ed_faktor").setText("1");
    // Factor 1 asks for the full 40,000 pixels, over the limit of 30,000. The run reports
    // strip.psd in a box and leaves no file behind.
    Expect("strip.psd");
    Choose("m_datei_konvert");
    EXPECT_THAT(folder.Files(), ElementsAre("b.png", "strip.png"));

    // Noise packs no better than it is, so that no PSD 30,000 pixels wide comes near 10,000 KB.
    RunTool({"convert", "-size", "3000x2", "xc:", "+noise", "Random", folder / "noise.png"});
    List().RemoveAll();
    prog.TakeParameters({folder / "noise.png"});
    // In this mode the limit bends the size instead: 3000 x 2 grows tenfold to 30,000 x 20 and
    // stops there. At three bytes per pixel that is 1.8 million bytes, well below the 10,000 KB
    // asked for, and the file is written all the same.
    Click("rb_filesize");
    Main<QLineEdit>("ed_filesize").setText("10000");
    Choose("m_datei_konvert");
    EXPECT_EQ(RunTool({"exiftool", "-s3", "-FileType", "-ImageWidth", "-ImageHeight", folder / "noise.psd"}),
              "PSD\n30000\n20\n");
    EXPECT_LT(std::filesystem::file_size(folder / "noise.psd"), 10000 * 1024);
}

/// In memory that holds some 8 million pixels at most, which keeps the largest image small.
class RunInLittleMemoryFromWindow : public RunFromWindow {
protected:
    RunInLittleMemoryFromWindow()
    {
        List().RemoveAll();
        Click("rb_filesize");
        ChooseItem(Main<QComboBox>("out_name"), "%name%");
    }

    /// Runs, and gives the size of the output.
    std::pair<int, int> Output(const char* name)
    {
        Choose("m_datei_konvert");
        int width = 0;
        int height = 0;
        EXPECT_EQ(std::sscanf(RunTool({"identify", "-format", "%w %h", folder / name}).c_str(), "%d %d",
                              &width, &height),
                  2);
        return {width, height};
    }

    // 32 MiB are 33,554,432 bytes, or 8,388,608 pixels at four bytes each.
    static constexpr std::size_t Memory = 32 << 20;
    // The object lives as long as the fixture, from before the constructor's body to the end of
    // the test, so the runs fall within its lifetime.
    const imaging::LoadLimit memory_{Memory};
};

TEST_F(RunInLittleMemoryFromWindow, APhotoThatNoImageMakesLargeEnoughIsWrittenAsLargeAsItCanBe)
{
    // From the JPEG's size, the first trial would have 2,300 million pixels, more than an image has.
    RunTool({"convert", "-size", "300x200", "xc:gray", "+noise", "Gaussian", "-blur", "0x0.5", "-quality",
             "75", folder / "photo.jpg"});
    prog.TakeParameters({folder / "photo.jpg"});
    Main<QLineEdit>("ed_filesize").setText("400000");
    ChooseItem(Main<QComboBox>("out_format"), "*.png - PNG-Image");

    const auto [width, height] = Output("photo.png");
    // Each trial is scaled from the one before, and rounded.
    EXPECT_NEAR(width * 2.0 / 3, height, height / 500.0);
    // Four bytes per pixel tell what the picture takes in memory. More than half of the limit must
    // be used, that is over 4,194,304 pixels, so a run that gives up early at a small size fails.
    EXPECT_GT(std::int64_t{width} * height * 4, Memory / 2);
    // Being smaller than asked shows that the limit, not the file size, ended the search. The
    // listing below then shows that no trial file stays behind.
    EXPECT_LT(std::filesystem::file_size(folder / "photo.png"), 400'000 * 1024);
    EXPECT_THAT(folder.Files(), ElementsAre("b.png", "photo.jpg", "photo.png"));
}

TEST_F(RunInLittleMemoryFromWindow, AFileSizeThatTheFirstTrialOvershootsIsReached)
{
    // A smooth PNG makes a small file, and a bitmap a large one: the first trial would need 800 MB.
    RunTool({"convert", "-size", "600x400", "gradient:red-blue", folder / "smooth.png"});
    prog.TakeParameters({folder / "smooth.png"});
    // 3000 KB are 3,072,000 bytes. At three bytes per pixel that would be about 1,239 x 826
    // pixels, which the memory limit allows, so the size must be met here, to within 1 percent.
    Main<QLineEdit>("ed_filesize").setText("3000");
    ChooseItem(Main<QComboBox>("out_format"), "*.bmp - Bitmap-Image");

    const auto [width, height] = Output("smooth.bmp");
    EXPECT_NEAR(width * 2.0 / 3, height, height / 500.0);
    EXPECT_NEAR(std::filesystem::file_size(folder / "smooth.bmp") / 1024.0, 3000, 30);
}

TEST_F(RunFromWindow, ClosingTheOverwriteQuestionCancelsAndTheNextRunAsksAgain)
{
    prog.TakeParameters({WriteGrayImage(folder / "c.png")});
    const std::string before = ReadText(folder / "b.png");
    Click("out_overwrite");

    // Closing the box counts as cancelling: b.png keeps its bytes, and the window must be enabled
    // again for another run.
    Expect(&QDialog::close);
    Choose("m_datei_konvert");
    EXPECT_EQ(ReadText(folder / "b.png"), before);
    EXPECT_TRUE(prog.isEnabled());

    // The second run must ask anew, so the closed box left no answer behind. OKalle then covers
    // c.png as well, for which no further box is queued.
    Expect("b.png", "OKalle");
    Choose("m_datei_konvert");
    EXPECT_EQ(RunTool({"identify", "-format", "%wx%h", folder / "c.png"}), "640x480");
}

TEST_F(RunFromWindow, AJpegKeepsItsIPTCRecords)
{
    const std::filesystem::path source = folder / "news.jpg";
    RunTool({"convert", "-size", "60x40", "gradient:red-blue", source});
    // The += form adds to the list, so the two keywords become two records. -overwrite_original
    // keeps exiftool from leaving a backup copy beside the source.
    RunTool({"exiftool", "-q", "-overwrite_original", "-IPTC:Caption-Abstract=Ein Ziegenbock am Zaun",
             "-IPTC:Keywords+=Ziege", "-IPTC:Keywords+=Zaun", "-IPTC:By-line=A. Fotograf", "-IPTC:City=Bern",
             "-IPTC:CopyrightNotice=(c) Agentur", source});
    prog.TakeParameters({source});
    RunIntoNewJpegs();

    const auto iptc = [](const std::filesystem::path& file) {
        return RunTool({"exiftool", "-a", "-G1", "-s", "-IPTC:all", file});
    };
    // Makes sure the source really holds both keywords; otherwise two empty answers would count as
    // equal.
    EXPECT_THAT(iptc(source), testing::HasSubstr("Ziege, Zaun"));
    EXPECT_EQ(iptc(folder / "new/news.jpg"), iptc(source));
}

TEST_F(RunFromWindow, APhotoWhoseExifOnlyJustFitsIsSavedWithAllOfIt)
{
    const std::filesystem::path picture = folder / "picture.jpg";
    const std::filesystem::path thumbnail = folder / "thumbnail.jpg";
    RunTool({"convert", "-size", "60x40", "gradient:red-blue", picture});
    RunTool({"convert", "-size", "160x120", "gradient:blue-red", thumbnail});
    const std::string image = ReadText(picture);
    const std::string preview = ReadText(thumbnail);
    std::filesystem::remove(picture);
    std::filesystem::remove(thumbnail);
    const std::vector<std::filesystem::path> sources{
        WriteFile(folder / "comment.jpg",
                  metadata::WithExif(image, metadata::NikonExifWithLongComment(preview))),
        WriteFile(folder / "thumbnail.jpg",
                  metadata::WithExif(image, metadata::NikonExifWithLargeThumbnail(preview))),
        WriteFile(folder / "lens.jpg",
                  metadata::WithExif(image, metadata::CanonExifWithLensBehindTheComment())),
    };
    prog.TakeParameters(sources);
    RunIntoNewJpegs();

    // Takes out what the run is free to change: Software, the pixel dimensions and the thumbnail.
    // Maker notes are read too, because their values can depend on offsets that shift when the
    // block is rewritten.
    const auto exif = [](const std::filesystem::path& file) {
        return RunTool({"exiftool", "-a", "-G1", "-s", "-EXIF:all", "-MakerNotes:all", "--Software",
                        "--ExifImage*", "--Thumbnail*", file});
    };
    // -validate lists what exiftool finds irregular. The source's list is the yardstick, so a
    // source may have warnings as long as the output has the same.
    const auto warnings = [](const std::filesystem::path& file) {
        return RunTool({"exiftool", "-validate", "-warning", "-a", "-s3", file});
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.filename().native());
        const std::filesystem::path output = folder / "new" / source.filename();
        ASSERT_TRUE(std::filesystem::exists(output));
        EXPECT_EQ(exif(output), exif(source));
        EXPECT_EQ(RunTool({"exiftool", "-s3", "-EXIF:Software", output}), "Halvorn Media Skalora\n");
        EXPECT_EQ(warnings(output), warnings(source));
    }
}

TEST_F(RunFromWindow, APhotoWhoseExifFittedIsSavedWithEveryValueWholeAndOnce)
{
    const metadata::FixtureImages images(programFolder.Path());
    std::vector<std::filesystem::path> sources = metadata::WritePhotosThatLostValues(folder.Path(), images);
    // These sources lie in a subfolder, and their outputs therefore in generated/new, which is why
    // the loop below builds the path from each source's parent.
    const std::vector<std::filesystem::path> generated =
        metadata::WriteGeneratedPhotos(folder / "generated", 64, images);
    sources.insert(sources.end(), generated.begin(), generated.end());
    prog.TakeParameters(sources);
    Click("rb_prozent");
    // Typing the width is enough: the two percentages are coupled, as the 20 x 10 of b.jpg
    // confirms below.
    Retype(Main<QComboBox>("act_sizeprozent_x"), "50");
    RunIntoNewJpegs();

    std::vector<metadata::CarriedPhoto> photos;
    photos.reserve(sources.size());
    for (const std::filesystem::path& source : sources)
        photos.push_back({source, source.parent_path() / "new" / source.filename()});
    ASSERT_EQ(RunTool({"identify", "-format", "%wx%h", folder / "new/b.jpg"}), "20x10");
    const std::vector<std::string> faults = metadata::FaultsOfCarriedExif(photos, "Halvorn Media Skalora");
    for (std::size_t i = 0; i < photos.size(); ++i)
        EXPECT_EQ(faults[i], "") << photos[i].Source.filename();
}

TEST_F(RunFromWindow, AJpegKeepsTheResolutionThatItsJfifSegmentGives)
{
    using namespace std::string_literals;
    // Orientation 1, so that only the JFIF segment speaks of the size.
    const std::string exif =
        JpegSegment('\xE1', "Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x01\0\0\0\0\0\0\0"s);
    // A row with nullptr expects the encoder's own values: a unit of 0 gives just an aspect ratio,
    // a width of 0 is no resolution, and "bare" has no JFIF segment. In "photo", x and y differ,
    // so a swap of the two would show.
    const struct {
        const char* Name;
        std::string Head;
        /// As exiftool reads unit, x and y; none where the encoder's own stay.
        const char* Resolution;
    } cases[] = {
        {"scan", JfifSegment(1, 300, 300), "1\n300\n300\n"},
        {"metric", JfifSegment(2, 118, 118), "2\n118\n118\n"},
        {"photo", JfifSegment(1, 72, 144) + exif, "1\n72\n144\n"},
        {"aspect", JfifSegment(0, 2, 1), nullptr},
        {"unsized", JfifSegment(1, 0, 300), nullptr},
        {"bare", exif, nullptr},
    };
    std::vector<std::filesystem::path> sources;
    for (const auto& [name, head, resolution] : cases)
        sources.push_back(WriteCornersPhotoWithHead(folder / fmt::format("{}.jpg", name), "60x40", head));
    prog.TakeParameters(sources);
    RunIntoNewJpegs();

    const auto jfif = [](const std::filesystem::path& file, const char* tags) {
        return RunTool({"exiftool", "-n", "-s3", tags, file});
    };
    const auto resolution = [&](const std::filesystem::path& file) {
        return jfif(file, "-JFIF:ResolutionUnit") + jfif(file, "-JFIF:XResolution") +
               jfif(file, "-JFIF:YResolution");
    };
    // A PNG source has no metadata to carry: its JPEG is as the encoder writes it.
    const std::filesystem::path encoders = folder / "new/b.jpg";
    for (const auto& [name, head, expected] : cases) {
        const std::filesystem::path output = folder / "new" / fmt::format("{}.jpg", name);
        EXPECT_EQ(resolution(output), expected ? expected : resolution(encoders)) << name;
        // The rest of the segment is the encoder's.
        EXPECT_EQ(jfif(output, "-JFIF:JFIFVersion"), jfif(encoders, "-JFIF:JFIFVersion")) << name;
    }
    // If the encoder wrote 300 dpi by itself, "scan" would pass with nothing carried over.
    EXPECT_NE(resolution(encoders), cases[0].Resolution);
}

TEST_F(RunFromWindow, AJpegKeepsEveryXMPValueAndItsImageSizeInEitherForm)
{
    const auto exifTool = [](std::vector<std::string> arguments, const std::filesystem::path& file) {
        arguments.insert(arguments.begin(), "exiftool");
        arguments.push_back(file);
        return RunTool(arguments);
    };
    // Makes the picture anew on each call, so a second call with the same name starts without the
    // tags of the first.
    const auto photo = [&](const char* name, const std::vector<std::string>& tags) {
        std::filesystem::path file = folder / name;
        RunTool({"convert", "-size", "640x480", "gradient:red-blue", file});
        std::vector<std::string> arguments{"-q", "-overwrite_original", "-Make=Maker", "-ExifImageWidth=640",
                                           "-ExifImageHeight=480"};
        arguments.insert(arguments.end(), tags.begin(), tags.end());
        exifTool(arguments, file);
        return file;
    };

    // Near its limit exiftool leaves the padding out by itself; asked not to indent or break lines,
    // it leaves nothing that reading could drop. The description makes the packet 65,502 bytes.
    const auto full = [&](std::size_t descriptionSize) {
        const auto description = WriteFile(folder / "description.txt", std::string(descriptionSize, 'x'));
        return photo("full.jpg",
                     {"-api", "Compact=NoIndent,NoNewline", "-XMP-dc:Description<=" + description.string(),
                      "-XMP-dc:Title=See", "-XMP-dc:Subject=a", "-XMP-dc:Subject=b",
                      "-XMP-xmp:CreatorTool=Camera", "-XMP-tiff:Software=Firmware",
                      "-XMP-exif:ExifImageWidth=640", "-XMP-exif:ExifImageHeight=480"});
    };
    // The length field of a JPEG segment goes up to 65,535. Less its own 2 bytes and the 29 of the
    // XMP header, 65,504 are left for the packet, so this one has 2 bytes to spare.
    constexpr std::size_t PacketSize = 65502;
    const auto packetSize = [&](const std::filesystem::path& file) {
        return exifTool({"-b", "-XMP"}, file).size();
    };
    // The first try measures how much the packet holds besides the description, and the second
    // corrects for it. If 64,000 characters gave 64,900 bytes, 64,602 would be used next. This
    // works because an x is one byte and needs no escape.
    const std::size_t firstTry = packetSize(full(64000));
    const std::filesystem::path fullSource = full(64000 + PacketSize - firstTry);
    ASSERT_EQ(packetSize(fullSource), PacketSize);

    // Here the dimensions are attributes of the description and not elements with text, the other
    // form that XMP allows for simple values.
    const std::filesystem::path attributesSource = photo(
        "attributes.jpg",
        {"-XMP<=" +
         WriteFile(
             folder / "attributes.xmp",
             "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
             "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
             "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
             R"(<rdf:Description rdf:about="" xmlns:exif="http://ns.adobe.com/exif/1.0/" exif:PixelXDimension="640" exif:PixelYDimension="480"/>)"
             "</rdf:RDF></x:xmpmeta><?xpacket end='w'?>")
             .string()});

    prog.TakeParameters({fullSource, attributesSource});
    Click("rb_benutzer");
    Retype(Main<QComboBox>("act_sizebenutzer_x"), "320");
    Retype(Main<QComboBox>("act_sizebenutzer_y"), "240");
    RunIntoNewJpegs();

    const std::vector<std::string> otherXMP{"-a", "-G1", "-s", "-XMP:all", "--Software", "--ExifImage*"};
    const std::vector<std::string> warnings{"-validate", "-a", "-s3", "-Warning"};
    for (const std::filesystem::path& source : {fullSource, attributesSource}) {
        const std::filesystem::path output = folder / "new" / source.filename();
        // Once each: a second value would show up too.
        EXPECT_EQ(exifTool({"-a", "-s3", "-XMP:ExifImageWidth", "-XMP:ExifImageHeight",
                            "-EXIF:ExifImageWidth", "-EXIF:ExifImageHeight"},
                           output),
                  "320\n240\n320\n240\n")
            << source;
        EXPECT_EQ(exifTool(otherXMP, output), exifTool(otherXMP, source)) << source;
        EXPECT_EQ(exifTool(warnings, output), exifTool(warnings, source)) << source;
    }
    // The new text is 13 characters longer than Firmware, more than the 2 bytes that the packet
    // has to spare, so room has to be found elsewhere in it.
    EXPECT_EQ(exifTool({"-s3", "-XMP:Software"}, folder / "new/full.jpg"), "Halvorn Media Skalora\n");
}

TEST_F(RunFromWindow, APhotoWhoseXMPFittedIsSavedWithEveryValueOfIt)
{
    const std::string image = PhotoOf640x480();
    const std::string exif = ExifWithPixelDimensions();
    // WithExif puts in either kind of segment: the inner call adds the XMP data, the outer one the
    // Exif block.
    const auto photo = [&](const char* name, const std::string& xmp) {
        return WriteFile(folder / name, metadata::WithExif(metadata::WithExif(image, xmp), exif));
    };
    // With the Software of each packet before and after: where nothing else fits, the source's is kept.
    const struct {
        std::filesystem::path Source;
        std::string Before;
        std::string After;
    } cases[] = {
        {photo("japanese.jpg", metadata::XMPSegmentInJapanese()), "Firmware\n", "Halvorn Media Skalora\n"},
        {photo("keywords.jpg", metadata::XMPSegmentWithHierarchicalKeywords()), "Firmware\n",
         "Halvorn Media Skalora\n"},
        {photo("attributes.jpg", metadata::XMPSegmentWithQuotesInAttributes()), "Firmware\n",
         "Halvorn Media Skalora\n"},
        {photo("declared.jpg", metadata::XMPSegmentDeclaredOnRDF()), "", ""},
        {photo("signed.jpg", metadata::XMPSegmentDeclaredOnRDF("Firmware")), "Firmware\n", "Firmware\n"},
    };
    std::vector<std::filesystem::path> sources;
    for (const auto& each : cases)
        sources.push_back(each.Source);
    prog.TakeParameters(sources);
    RunIntoNewJpegsOfHalfTheSize();
    const std::vector<std::string> otherXMP{"-G1", "-s", "-XMP:all", "--XMP-tiff:Software", "--ExifImage*"};
    const std::vector<std::string> changed{"-s3",
                                           "-XMP:ExifImageWidth",
                                           "-XMP:ExifImageHeight",
                                           "-EXIF:ExifImageWidth",
                                           "-EXIF:ExifImageHeight",
                                           "-XMP-tiff:Software"};
    const std::vector<std::string> warnings{"-validate", "-warning", "-s3"};
    for (const auto& [source, before, after] : cases) {
        SCOPED_TRACE(source.filename().native());
        const std::filesystem::path output = folder / "new" / source.filename();
        ASSERT_TRUE(std::filesystem::exists(output));
        // Reading the source first shows that exiftool finds these values at all, so a changed
        // output speaks for the run and not for an unreadable packet.
        EXPECT_EQ(ExifTool(changed, source), "640\n480\n640\n480\n" + before);
        // Once each: a second value would show up too.
        EXPECT_EQ(ExifTool(changed, output), "320\n240\n320\n240\n" + after);
        // The Exif Software is new, as the source's block had just the pixel dimensions. It is
        // written even where the packet keeps its old Software or has none.
        EXPECT_EQ(ExifTool({"-s3", "-EXIF:Software"}, output), "Halvorn Media Skalora\n");
        // The compact form can put properties into another order.
        EXPECT_EQ(SortedLines(ExifTool(otherXMP, output)), SortedLines(ExifTool(otherXMP, source)));
        EXPECT_EQ(ExifTool(warnings, output), ExifTool(warnings, source));
    }
}

TEST_F(RunFromWindow, APhotoWhoseXMPSoftwareIsACDATASectionIsSavedWithEveryValueOfIt)
{
    const std::string image = PhotoOf640x480();
    const std::string exif = ExifWithPixelDimensions();
    constexpr std::string_view Ours = "Halvorn Media Skalora";
    // Its CDATA section takes 26 + 12 = 38 bytes, more than the 21 of Ours, so the replacement
    // fits even into a full segment. For "<&" the section is 14 bytes, and 7 more would be needed.
    const std::string longer = "Firmware 2.1 & more > less";
    // With the Software of each packet after the run: where nothing else fits, the source's is kept.
    const struct {
        const char* Name;
        // 65,533 bytes are the most that a JPEG segment can hold beside its length field. The
        // cases with 100 bytes less leave room for Ours whatever it replaces.
        std::size_t Size;
        std::string Before;
        bool WithExif;
        std::string_view After;
    } cases[] = {
        {"room.jpg", 65433, "<&", true, Ours},     {"room-bare.jpg", 65433, "<&", false, Ours},
        {"full.jpg", 65533, "<&", true, "<&"},     {"full-bare.jpg", 65533, "<&", false, "<&"},
        {"longer.jpg", 65533, longer, true, Ours}, {"longer-bare.jpg", 65533, longer, false, Ours},
    };
    // Without an Exif block the run writes one of its own, which exiftool judges apart from the packet.
    std::vector<std::filesystem::path> sources{WriteFile(folder / "plain.jpg", image)};
    for (const auto& each : cases) {
        const std::string jpeg =
            metadata::WithExif(image, metadata::XMPSegmentWithCDATA(each.Size, each.Before));
        sources.push_back(
            WriteFile(folder / each.Name, each.WithExif ? metadata::WithExif(jpeg, exif) : jpeg));
    }
    prog.TakeParameters(sources);
    RunIntoNewJpegsOfHalfTheSize();
    // Changes the first match and returns the text as it is if there is none. text is a copy, so
    // the packet passed in stays whole.
    const auto replaced = [](std::string text, std::string_view from, std::string_view to) {
        const std::size_t at = text.find(from);
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::vector<std::string> otherXMP{"-G1", "-s", "-XMP:all", "--XMP-tiff:Software", "--ExifImage*"};
    const std::vector<std::string> changed{"-s3", "-XMP:ExifImageWidth", "-XMP:ExifImageHeight",
                                           "-XMP-tiff:Software"};
    const std::vector<std::string> warnings{"-validate", "-warning", "-s3"};
    const std::filesystem::path plain = folder / "new/plain.jpg";
    ASSERT_TRUE(std::filesystem::exists(plain));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [name, size, before, withExif, after] = cases[i];
        // plain.jpg is at index 0, so case i belongs to sources[i + 1].
        const std::filesystem::path& source = sources[i + 1];
        SCOPED_TRACE(name);
        const std::filesystem::path output = folder / "new" / source.filename();
        ASSERT_TRUE(std::filesystem::exists(output));
        EXPECT_EQ(ExifTool(changed, source), "640\n480\n" + before + "\n");
        // Once each: a second value would show up too. Only the Exif block's pixel dimensions are
        // refreshed from the frame, and with them the packet's.
        const std::string dimensions = withExif ? "320\n240\n" : "640\n480\n";
        EXPECT_EQ(ExifTool(changed, output), fmt::format("{}{}\n", dimensions, after));
        EXPECT_EQ(ExifTool({"-s3", "-EXIF:Software"}, output), fmt::format("{}\n", Ours));
        EXPECT_EQ(ExifTool(otherXMP, output), ExifTool(otherXMP, source));
        EXPECT_EQ(ExifTool(warnings, output), ExifTool(warnings, withExif ? source : plain));
        // exiftool reads no attribute behind a raw ">", so the packet itself shows that the rest
        // of its text is kept byte for byte.
        std::string packet = ExifTool({"-b", "-XMP"}, source);
        // Builds the expected packet from the source's by the permitted changes: 640 and 480
        // become 320 and 240, with no change in length, and the whole CDATA section gives way to
        // plain text, which needs no escaping.
        if (withExif)
            packet = replaced(replaced(packet, ">640<", ">320<"), ">480<", ">240<");
        const std::string cdata = "<![CDATA[" + before + "]]>";
        EXPECT_EQ(ExifTool({"-b", "-XMP"}, output),
                  replaced(packet, cdata, after == before ? cdata : std::string(after)));
    }
}

/// Sources of one run whose outputs would take the name of another source, or of one another.
class RunOverItsOwnFilesFromWindow : public ProgramFixture {
protected:
    RunOverItsOwnFilesFromWindow()
    {
        // The size of each output tells whose picture it shows.
        Main<QAbstractButton>("act_size640x480").click();
        // Keeps the source's name while the format becomes JPEG, so x.png and x.jpg both aim at
        // x.jpg.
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
        // The notes belong to the current list, so they are replaced with it. The contents have to
        // be read now, ahead of the run that might change them.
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
        // The check runs later, when the box is shown. [=] copies title and file, whose originals
        // may be gone by then; window and button are copied as pointers and have to be string
        // literals or live as long.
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
        // With no argument, except is an empty path that equals no source, so each one is
        // compared. An excepted source isn't read at all.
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
        // Boxes are queued in the order of the sources. x.png meets another source in x.jpg and
        // gets an error, whereas x.jpg goes over itself and gets the question. The answer OKalle
        // for x.jpg doesn't let x.png through when it comes second.
        if (!jpegFirst)
            ExpectSaveError(jpeg);
        ExpectAbout("sm_achtung", "File already exists", jpeg, "OKalle");
        if (jpegFirst)
            ExpectSaveError(jpeg);
        Choose("m_datei_konvert");

        // 640 x 480 can come from the 40 x 30 picture alone; the 30 x 40 one would have come out
        // upright.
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
        // Without this, the second pass would find new/a.jpg from the first, and the target would
        // no longer be a new file.
        std::filesystem::remove_all(folder / "new");
        ListAnew(jpegFirst ? sources : std::vector(sources.rbegin(), sources.rend()));
        // Three sources aim at one name. The first writes it, and the two that follow get an error
        // each.
        ExpectSaveError(target);
        ExpectSaveError(target);
        Choose("m_datei_konvert");

        // The first source wins: a.jpg, 40 x 30, fills 640 x 480, while in reverse a.gif leads,
        // whose square picture becomes 480 x 480.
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
    // Exif knows the orientations 1 to 8; from 5 on, the sides change places. These photos are
    // stored 120 x 80, so the last four are seen 80 x 120.
    for (int orientation = 1; orientation <= 8; ++orientation)
        sources.push_back(WriteOrientedPhoto(folder / fmt::format("{}.jpg", orientation), orientation));
    prog.TakeParameters(sources);
    Main<QAbstractButton>("rb_benutzer").click();
    Retype(Main<QComboBox>("act_sizebenutzer_x"), "60");
    Retype(Main<QComboBox>("act_sizebenutzer_y"), "48");
    ChooseItem(Main<QComboBox>("out_name"), "%name% (%width%x%height%)");

    // The box of 60 x 48 applies to the photo as seen. One seen 120 x 80 becomes 60 x 40, and one
    // seen 80 x 120 becomes 32 x 48, or 40 x 60 if the box is turned with it.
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
                // The second round of the outer loop writes the same names again, so the output
                // has to go. It also lets the last check count the eight sources alone.
                std::filesystem::remove(output);
            }
        }
    }
    EXPECT_THAT(folder.Files(), testing::SizeIs(8));
}

TEST_F(RunTurnedPhotosFromWindow, TakesAnOrientationStoredAsALong)
{
    using namespace std::string_literals;
    // IFD0 holds one entry: 274, LONG, one element, 6.
    const std::string exif = "Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x04\0\x01\0\0\0\x06\0\0\0\0\0\0\0"s;
    // Stored 600 x 900 and turned by a quarter, the photo is seen 900 x 600. The Exif standard
    // makes this tag a SHORT, so a reader that accepts this type alone would miss the 6.
    const std::filesystem::path source = WriteCornersPhotoWithHead(
        folder / "long.jpg", "600x900", JfifSegment(0, 1, 1) + JpegSegment('\xE1', exif));
    ASSERT_EQ(RunTool({"exiftool", "-n", "-s3", "-Orientation", source}), "6\n");
    prog.TakeParameters({source});
    Main<QAbstractButton>("rb_benutzer").click();
    Retype(Main<QComboBox>("act_sizebenutzer_x"), "320");
    Retype(Main<QComboBox>("act_sizebenutzer_y"), "240");
    In<QCheckBox>("optionen", "act_sizehochquerformat").setChecked(false);
    ChooseItem(Main<QComboBox>("out_ordner"), R"(%folder%\new)");
    ChooseItem(Main<QComboBox>("out_name"), "%name%");

    // A bitmap has no place for an orientation, so there the pixels themselves must be turned.
    for (const auto& [item, extension] : {std::pair{"*.png - PNG-Image", ".png"},
                                          {"*.tif - TIFF-Image", ".tif"},
                                          {"*.bmp - Bitmap-Image", ".bmp"},
                                          {"*.jpg - JPEG-Image", ".jpg"}}) {
        ChooseItem(Main<QComboBox>("out_format"), item);
        Choose("m_datei_konvert");
        // Seen 320 x 213; taken as stored, it would be seen 240 x 160.
        ExpectSeenAsTheSource((folder / "new/long").replace_extension(extension), source, "320x240");
    }
    // The size is also checked as a plain figure: 600 * 320 / 900 = 213.3, rounded to 213.
    EXPECT_EQ(SeenSize(folder / "new/long.png"), "320x213");
}

} // namespace
} // namespace app

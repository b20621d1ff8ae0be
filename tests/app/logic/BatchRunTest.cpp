/*
 * Runs whole batches on real files in a temporary folder and checks what they leave behind. A test
 * fills in the settings and the scripted answers, hands over the list of sources, and then reads
 * the recorded questions and messages and examines the files with outside tools such as
 * ImageMagick and ExifTool. Together the tests pin down what becomes of metadata, colour profile,
 * orientation and file size, and that a photo that fails does not keep the next one from its turn.
 * Trial sizes are also asked of Photo directly, without a run.
 */
#include "app/logic/BatchRun.h"

#include "ImageLib/core/Options.h"
#include "app/logic/Photo.h"
#include "platform/base/FileStream.h"
#include "tests/app/OrientedPhotos.h"
#include "tests/support/ColorProfiles.h"
#include "tests/support/Files.h"
#include "tests/support/Images.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/Tools.h"

#include <gmock/gmock.h>

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace support;
using namespace testing;
using namespace std::literals;
using enum MessageKind;

// GoogleTest builds this anew for each test, so changed settings and answers do not leak into the
// next one. A run does leave its quality in the options of the image library, which is why a
// ScopedOptions is held as well.
struct BatchRun : Test {
    /// A source of 80 x 60 pixels, unless another size tells it from the others.
    fs::path Source(const std::string& name, int width = 80, int height = 60)
    {
        WriteWithMagick(Folder / name, GradientImage(width, height));
        return Folder / name;
    }

    // The three tags live in different places, the main Exif directory, the GPS directory and the
    // XMP packet, so that losing one of them shows. Without -overwrite_original ExifTool would
    // leave a backup that turns up in the folder's list.
    fs::path SourceWithMetadata(const std::string& name)
    {
        RunTool({"exiftool", "-overwrite_original", "-Artist=Ada", "-GPSLatitude=48.5", "-XMP:Title=Lake",
                 Source(name)});
        return Folder / name;
    }

    // The name may be a pattern, which ImageMagick expands itself. It puts nothing between the
    // results, so a format for several files has to end in a separator of its own.
    std::string Identify(const std::string& name, const std::string& format = "%m %wx%h") const
    {
        return RunTool({"identify", "-format", format, Folder / name});
    }

    // Gives one bare value per line and no line for a missing tag, so an empty result means that
    // none of the four is there.
    std::string Metadata(const std::string& name) const
    {
        return RunTool({"exiftool", "-n", "-s3", "-Artist", "-GPSLatitude", "-XMP:Title", "-EXIF:Software",
                        Folder / name});
    }

    imaging::ScopedOptions Options;
    TempFolder Folder;
    ScriptedRun Script;
    // Halves the photo: 80 x 60 becomes 40 x 30. With the default output, a.jpg is written as
    // a-1.jpg beside it.
    RunSettings Settings{.Size = {.Mode = SizeMode::Factor, .Factor = "1/2"}};
};

TEST_F(BatchRun, CarriesMetadataFromJpegToJpegOnly)
{
    const std::vector sources{SourceWithMetadata("a.jpg"), Source("b.png"), Source("c.jpg")};
    // Neither folder exists yet, and both kinds of slash have to separate them. %width% stands for
    // the source's width, hence a-80 for a picture 40 pixels wide.
    Settings.Output = {.Folder = "%folder%\\new/deep", .Name = "%name%-%width%", .Format = "*.jpeg - JPEG"};
    Settings.Quality = "70";
    Script.Run(sources, Settings);

    EXPECT_THAT(Script.Messages, IsEmpty());
    EXPECT_EQ(Identify("new/deep/a-80.jpeg", "%m %wx%h %Q %[interlace]"), "JPEG 40x30 70 JPEG");
    EXPECT_EQ(Metadata("new/deep/a-80.jpeg"), "Ada\n48.5\nLake\nHalvorn Media Skalora\n");
    // A PNG source brings no metadata and gets none, not even the software tag, which a JPEG
    // without other tags does get.
    EXPECT_EQ(Metadata("new/deep/b-80.jpeg"), "");
    EXPECT_EQ(Metadata("new/deep/c-80.jpeg"), "Halvorn Media Skalora\n");
    // One quality setting serves the other lossy formats too, and it is still set after the run.
    EXPECT_EQ(imaging::GetOption(imaging::OptionJpeg2000Quality), 70);

    // This replaces the whole output setting, so folder and name fall back to their defaults and
    // the file lands beside the source.
    Settings.Output = {.Format = "*.png - PNG"};
    Script.Run({sources[0]}, Settings);
    EXPECT_EQ(Identify("a-1.png"), "PNG 40x30");
}

TEST_F(BatchRun, TheColorProfileGoesWithThePictureAndTheMetadataWithTheJpeg)
{
    const fs::path source = SourceWithMetadata("a.jpg");
    RunTool({"exiftool", "-overwrite_original", "-ICC_Profile<=" + AdobeRgbProfile.native(), source});
    for (const char* format : {"*.jpg - JPEG", "*.png - PNG"})
        Script.Run({source}, {.Size = Settings.Size, .Output = {.Format = format}});

    EXPECT_THAT(Script.Messages, IsEmpty());
    const platform::Bytes profile = platform::ReadFile(AdobeRgbProfile);
    EXPECT_EQ(EmbeddedProfile(Folder / "a-1.jpg"), profile);
    EXPECT_EQ(Metadata("a-1.jpg"), "Ada\n48.5\nLake\nHalvorn Media Skalora\n");
    EXPECT_EQ(EmbeddedProfile(Folder / "a-1.png"), profile);
    EXPECT_EQ(Metadata("a-1.png"), "");
}

TEST_F(BatchRun, AFileSizeIsReachedWithoutTheColorProfile)
{
    const TempFolder profiles;
    // The profile alone is about twenty times the size asked for, so the goal could not be met if
    // it counted. It also exceeds what one JPEG segment of at most 64 KB can hold.
    const platform::Bytes profile = GrownProfile(AdobeRgbProfile, 400'000);
    WriteWithMagick(Folder / "a.jpg", NoiseImage(400, 300),
                    {"-profile", WriteFile(profiles / "large.icc", profile)});
    Settings = {.Size = {.Mode = SizeMode::FileSize, .FileSize = "20"}, .Output = {.OverwriteSources = true}};
    Script.Run({Folder / "a.jpg"}, Settings);

    EXPECT_THAT(Script.Messages, IsEmpty());
    EXPECT_EQ(EmbeddedProfile(Folder / "a.jpg"), profile);
    // The 20 KB are meant for the file without its profile, so the profile's bytes are taken off
    // first.
    EXPECT_NEAR(static_cast<double>(fs::file_size(Folder / "a.jpg") - profile.size()) / 1024, 20, 1);
}

TEST_F(BatchRun, FindsMetadataBehindStrayBytes)
{
    const fs::path source = SourceWithMetadata("a.jpg");
    std::string content = ReadText(source);
    // Puts three zero bytes in front of the first APP1 marker, where a strict reader expects the
    // next segment to begin.
    WriteFile(source, content.insert(content.find("\xFF\xE1"), 3, '\0'));
    Script.Run({source}, Settings);
    EXPECT_EQ(Metadata("a-1.jpg"), "Ada\n48.5\nLake\nHalvorn Media Skalora\n");
}

TEST_F(BatchRun, ResizesWithTheChosenMethod)
{
    using enum imaging::ResizeFilter;
    const TImageData noise = NoiseImage(16, 8);
    WriteWithMagick(Folder / "a.png", noise);
    // German and English names both count, and an unknown one falls back to bilinear. The source
    // is noise because on a smooth picture the filters would hardly differ.
    for (const auto& [method, filter] : {std::pair{"Bikubisch", Bicubic},
                                         {"Nächster Nachbar", Nearest},
                                         {"Bilinear", Bilinear},
                                         {"unknown", Bilinear},
                                         {"Nearest", Nearest}}) {
        Settings.Method = method;
        Script.Run({Folder / "a.png"}, Settings);
        EXPECT_TRUE(SamePixels(ReadWithMagick(Folder / "a-1.png"), ResizedImage(noise, 8, 4, filter)))
            << method;
    }
}

TEST_F(BatchRun, OverwritesAsTheUserAnswers)
{
    using enum OverwriteAnswer;
    // Widths lists a, b and c after the run: 40 was resized, 80 was left alone. In the last case
    // the run is cancelled after two photos, so c stays at 80 although the answer was yes for all.
    const struct {
        std::vector<OverwriteAnswer> Answers;
        std::size_t CancelAfter;
        std::string Widths;
    } cases[] = {
        {{No, Yes, No}, 0, "80 40 80 "}, {{No, YesForAll}, 0, "80 40 40 "}, {{Yes, NoForAll}, 0, "40 80 80 "},
        {{Yes, Cancel}, 0, "40 80 80 "}, {{YesForAll}, 2, "40 40 80 "},
    };
    Settings.Output.OverwriteSources = true;
    for (const auto& [answers, cancelAfter, widths] : cases) {
        Script.Answers = answers;
        Script.CancelAfter = cancelAfter;
        Script.Questions.clear();
        // The sources are written afresh for each case, as the previous one has halved some of
        // them.
        Script.Run({Source("a.jpg"), Source("b.jpg"), Source("c.jpg")}, Settings);
        EXPECT_EQ(Identify("?.jpg", "%w "), widths);
        // Each answer is used up by exactly one question: after an answer for all, or a cancel,
        // nothing more is asked.
        EXPECT_THAT(Script.Questions, SizeIs(answers.size()));
    }
}

TEST_F(BatchRun, NeverReplacesThePhotoOfAnotherEntry)
{
    // The new name of x.png is another name of y.jpg, which the run is to resize too.
    using Link = void (*)(const fs::path&, const fs::path&);
    // The two links end differently because y.jpg is replaced by a new file, not rewritten in
    // place. The symbolic link names the path and so shows the new photo; the hard link still
    // holds the old content.
    const struct {
        Link Make;
        std::string Shown; ///< By x.jpg afterwards: y.jpg as it is now, or as it was.
    } links[] = {
        {[](const fs::path& to, const fs::path& link) { fs::create_symlink(to.filename(), link); },
         "JPEG 40x30"},
        {[](const fs::path& to, const fs::path& link) { fs::create_hard_link(to, link); }, "JPEG 80x60"},
    };
    Settings.Output = {.Name = "<keep>", .Format = "*.jpg - JPEG"};
    for (const auto& [link, shown] : links) {
        // The clash has to be noticed both while y.jpg still waits for its turn and after it has
        // been resized.
        for (const bool linkFirst : {true, false}) {
            // Creating a link fails if the name is taken, so the one from the round before has to
            // go first.
            fs::remove(Folder / "x.jpg");
            // Upright, unlike y.jpg: had its output gone through the link, y.jpg would be 30 x 40.
            const fs::path x = Source("x.png", 60, 80);
            const fs::path y = Source("y.jpg");
            link(y, Folder / "x.jpg");
            const std::string before = ReadText(x);
            Script.Questions.clear();
            Script.Messages.clear();
            Script.Answers = {OverwriteAnswer::YesForAll};
            Script.Run(linkFirst ? std::vector{x, y} : std::vector{y, x}, Settings);

            // Only y.jpg, which replaces itself, is asked about. For x.jpg even a yes for all does
            // not help: it is refused with a message, and its source stays as it was.
            EXPECT_THAT(Script.Questions, ElementsAre("y.jpg"));
            EXPECT_THAT(Script.Messages, ElementsAre(Pair(speicherfehler, "x.jpg")));
            EXPECT_EQ(Identify("y.jpg"), "JPEG 40x30");
            EXPECT_EQ(Identify("x.jpg"), shown);
            EXPECT_EQ(ReadText(x), before);
        }
    }
}

TEST_F(BatchRun, WritesNoFileTwice)
{
    // A file from before the run is asked about as ever; the run's own output is not replaced again.
    Settings.Output = {.Folder = "%folder%\\new", .Name = "%name%", .Format = "*.jpg - JPEG"};
    WriteFile(Folder / "new/a.jpg", "mine");
    Script.Answers = {OverwriteAnswer::YesForAll};
    // Both sources lead to new/a.jpg. The first is upright, so 30 x 40 below proves that its
    // output was kept and the second refused.
    Script.Run({Source("a.png", 60, 80), Source("a.gif")}, Settings);
    EXPECT_THAT(Script.Questions, ElementsAre("a.jpg"));
    EXPECT_THAT(Script.Messages, ElementsAre(Pair(speicherfehler, "a.jpg")));
    EXPECT_EQ(Identify("new/a.jpg"), "JPEG 30x40");

    // The same photo listed twice, once through a link, is resized once.
    fs::create_symlink("b.jpg", Folder / "c.jpg");
    Script.Questions.clear();
    Script.Messages.clear();
    Settings.Output = {.OverwriteSources = true};
    Script.Run({Source("b.jpg"), Folder / "c.jpg"}, Settings);
    EXPECT_THAT(Script.Questions, ElementsAre("b.jpg"));
    EXPECT_THAT(Script.Messages, ElementsAre(Pair(speicherfehler, "c.jpg")));
    // Resizing it through both names would have given 20 x 15.
    EXPECT_EQ(Identify("b.jpg"), "JPEG 40x30");
}

TEST_F(BatchRun, KnowsAFileThatIsNotThereYetByItsPath)
{
    // a.jpg is gone before its turn. An output in its place would be taken for it, so none is written.
    fs::create_directory(Folder / "sub");
    // A link to the folder itself. All four spellings lead back to the folder of a.jpg, so
    // comparing the paths as text would not find the clash.
    fs::create_directory_symlink(".", Folder / "here");
    for (const char* folder : {"/./", "/sub/../", "/sub//..", "/here/"}) {
        Settings.Output = {
            .Folder = Folder.Path().native() + folder, .Name = "<keep>", .Format = "*.jpg - JPEG"};
        Script.Messages.clear();
        Script.Run({Folder / "a.jpg", Source("a.png")}, Settings);
        // The first message is for the source that is gone, the second for the output of a.png
        // that was refused.
        EXPECT_THAT(Script.Messages,
                    ElementsAre(Pair(konvertierfehler, "a.jpg"), Pair(speicherfehler, "a.jpg")))
            << folder;
        EXPECT_THAT(Folder.Files(), ElementsAre("a.png", "here")) << folder;
    }
}

TEST_F(BatchRun, ReportsEveryFailureAndGoesOn)
{
    const fs::path broken = WriteFile(Folder / "broken.jpg", "no image at all, whatever the name says");
    // ImageMagick chooses the format by the extension, so the picture is made as PNG and only then
    // given a name that stands for no format.
    fs::rename(Source("odd.png"), Folder / "odd.xyz");
    const std::vector sources{Folder / "gone.jpg", broken, Source("old.pcx"), Folder / "odd.xyz",
                              Source("good.png")};
    Script.Run(sources, Settings);

    // A source that cannot be read is reported under its own name, a format that cannot be written
    // under the name of the output.
    EXPECT_THAT(Script.Messages,
                ElementsAre(Pair(konvertierfehler, "gone.jpg"), Pair(speicherfehler, "broken.jpg"),
                            Pair(speicherfehler, "old-1.pcx"), Pair(speicherfehler, "odd-1.xyz")));
    // The last photo is still resized, and the failures leave no partial output.
    EXPECT_THAT(Folder.Files(), ElementsAre("broken.jpg", "good-1.png", "good.png", "odd.xyz", "old.pcx"));

    Script.Messages.clear();
    Script.MessageAnswer = MessageAnswer::OkForAll;
    Script.Run(sources, Settings);
    Script.Run(sources, Settings);
    // One message for each run: the answer for all silences the rest of its own run but is
    // forgotten before the next.
    EXPECT_THAT(Script.Messages, SizeIs(2));
}

TEST_F(BatchRun, GoesOnAfterAnImageThatMemoryCannotHold)
{
    WriteWithMagick(Folder / "large.jpg", GradientImage(800, 600));
    const fs::path small = Source("small.jpg");
    // The limit lies between the two photos: 800 x 600 has 480,000 pixels, while 80 x 60 needs
    // 19,200 bytes even at four bytes a pixel.
    const imaging::LoadLimit memory(100'000);
    Script.Run({Folder / "large.jpg", small}, Settings);
    EXPECT_THAT(Script.Messages, ElementsAre(Pair(speicherfehler, "large.jpg")));
    EXPECT_THAT(Folder.Files(), ElementsAre("large.jpg", "small-1.jpg", "small.jpg"));
}

TEST_F(BatchRun, AnImpossibleSizeIsReported)
{
    const fs::path source = Source("a.png");
    // 80 times this factor is 160,000,000,000, far beyond a 32-bit width. It fails while saving
    // and is reported under the output's name, whereas the factor 0 below is reported under the
    // source's.
    Settings.Size.Factor = "2000000000";
    Script.Run({source}, Settings);
    EXPECT_THAT(Folder.Files(), ElementsAre("a.png"));

    // Nor is the photo written at its own size, which would pass for the one asked for.
    Settings.Size.Factor = "0";
    Script.Run({source}, Settings);
    EXPECT_THAT(Folder.Files(), ElementsAre("a.png"));
    EXPECT_THAT(Script.Messages,
                ElementsAre(Pair(speicherfehler, "a-1.png"), Pair(konvertierfehler, "a.png")));
}

TEST_F(BatchRun, DoesNotStartWithoutItsNumbers)
{
    const fs::path source = Source("a.png");
    for (const RunSettings& settings :
         {RunSettings{.Quality = "best"},
          RunSettings{.Size = {.Mode = SizeMode::FileSize, .FileSize = "small"}}}) {
        Script.Run({source}, settings);
        // Takes the flag and clears it, so that the second round cannot pass on the first one's
        // notice.
        EXPECT_TRUE(std::exchange(Script.ToldNumbersOnly, false));
    }
    EXPECT_THAT(Folder.Files(), ElementsAre("a.png"));
}

TEST_F(BatchRun, ASourceWhoseMetadataCannotBeCarriedStaysAsItWas)
{
    const fs::path source = SourceWithMetadata("a.jpg");
    std::string content = ReadText(source);
    // Five characters replace five, so the segment lengths stay right and only the XML of the XMP
    // packet is broken.
    content.replace(content.find("</rdf:RDF>"), 5, "<<<<<");
    WriteFile(source, content);
    Settings.Output.OverwriteSources = true;
    Script.Run({source}, Settings);

    EXPECT_THAT(Script.Messages, ElementsAre(Pair(speicherfehler, "a.jpg")));
    // Overwriting is on, so a file saved without its metadata would have destroyed the only copy.
    // The source has to keep every byte.
    EXPECT_EQ(ReadText(source), content);
}

TEST_F(BatchRun, ReachesAFileSizeWithoutTouchingAnyOtherFile)
{
    WriteWithMagick(Folder / "a.jpg", NoiseImage(400, 300));
    // A file of the user's whose name looks like that of a temporary file. It has to survive, and
    // the count of two at the end shows that no trial file is left either.
    WriteFile(Folder / "a_tempfile23893298021.jpg", "mine");
    Settings = {.Size = {.Mode = SizeMode::FileSize, .FileSize = "20"}, .Output = {.OverwriteSources = true}};
    Script.Run({Folder / "a.jpg"}, Settings);

    EXPECT_THAT(Script.Messages, IsEmpty());
    EXPECT_NEAR(fs::file_size(Folder / "a.jpg") / 1024.0, 20, 1);
    EXPECT_EQ(ReadText(Folder / "a_tempfile23893298021.jpg"), "mine");
    EXPECT_THAT(Folder.Files(), SizeIs(2));
}

TEST_F(BatchRun, SizesAndSavesAPhotoAsItsOrientationShowsIt)
{
    // 0 stands for no tag; a value beyond 8 names no orientation, and viewers show the pixels as stored.
    for (const int orientation : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        const fs::path source = WriteOrientedPhoto(Folder / fmt::format("{}.jpg", orientation), orientation);
        // Orientation 6 shows the 120 x 80 pixels as 80 x 120. In a fixed box of 60 x 48 that
        // becomes 32 x 48; if the box turns to 48 x 60, it becomes 40 x 60.
        for (const bool turnsTheBox : {false, true}) {
            // A JPEG keeps the tag and is turned by the viewer, while for a PNG the pixels
            // themselves have to be turned. Both must look the same in the end.
            for (const std::string format : {".jpg", ".png"}) {
                Settings = {.Size = {.Mode = SizeMode::Custom,
                                     .Custom = {"60", "48", true},
                                     .TellPortraitFromLandscape = turnsTheBox},
                            .Output = {.Name = "%name% %width%x%height%", .Format = "*" + format + " - "}};
                Script.Run({source}, Settings);

                // The name shows the size as stored, as the image list does.
                const fs::path output = Folder / fmt::format("{} 120x80{}", orientation, format);
                ExpectSeenAsTheSource(output, source, BoxFor(orientation, turnsTheBox));
                // The name does not tell the two boxes apart, so the next round would otherwise
                // meet this file.
                fs::remove(output);
            }
        }
    }
    EXPECT_THAT(Script.Messages, IsEmpty());
}

TEST_F(BatchRun, TakesTheOrientationFromAShortOrALongInEitherByteOrder)
{
    // IFD0 holds the one entry 274.
    const auto exif = [](bool bigEndian, std::string_view entry) {
        // The TIFF header: byte order, the number 42, the offset 8 of the directory and its count
        // of one entry. The s suffix keeps the zero bytes, at which a plain literal would end.
        const std::string tiff = bigEndian ? "MM\0*\0\0\0\x08\0\x01"s : "II*\0\x08\0\0\0\x01\0"s;
        // The four zeros after the entry say that no other directory follows.
        return JpegSegment('\xE1', "Exif\0\0"s + tiff + std::string(entry) + std::string(4, '\0'));
    };
    // An entry is tag, type, count and four bytes of value. Little-endian, a SHORT and a LONG of 6
    // have the same value bytes; big-endian, the SHORT is 00 06 00 00 and the LONG 00 00 00 06, so
    // reading with the wrong width shows there.
    const struct {
        const char* Name;
        std::string Exif;
        bool Turned;
    } cases[] = {
        {"short-ii", exif(false, "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0"sv), true},
        {"short-mm", exif(true, "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0"sv), true},
        {"long-ii", exif(false, "\x12\x01\x04\0\x01\0\0\0\x06\0\0\0"sv), true},
        {"long-mm", exif(true, "\x01\x12\0\x04\0\0\0\x01\0\0\0\x06"sv), true},
        // As before, the first of several SHORTs and a BYTE count too, while a signed LONG counts as 1.
        {"shorts-mm", exif(true, "\x01\x12\0\x03\0\0\0\x02\0\x06\0\x06"sv), true},
        {"byte-ii", exif(false, "\x12\x01\x01\0\x01\0\0\0\x06\0\0\0"sv), true},
        {"slong-ii", exif(false, "\x12\x01\x09\0\x01\0\0\0\x06\0\0\0"sv), false},
    };
    for (const auto& [name, segment, turned] : cases) {
        const fs::path source = WriteCornersPhotoWithHead(Folder / fmt::format("{}.jpg", name), "120x80",
                                                          JfifSegment(0, 1, 1) + segment);
        for (const std::string format : {".jpg", ".png"}) {
            Settings = {.Size = {.Mode = SizeMode::Custom,
                                 .Custom = {"60", "48", true},
                                 .TellPortraitFromLandscape = false},
                        .Output = {.Name = "%name% out", .Format = "*" + format + " - "}};
            Script.Run({source}, Settings);
            const fs::path output = Folder / fmt::format("{} out{}", name, format);
            if (turned) {
                ExpectSeenAsTheSource(output, source, "60x48");
            } else {
                // ImageMagick follows such a value all the same, so the pixels are compared as stored.
                SCOPED_TRACE(output.filename().native());
                // Had the value been followed, the photo would be 32 x 48.
                EXPECT_EQ(Identify(output.filename(), "%wx%h"), "60x40");
                const std::string difference =
                    RunTool({"convert", output, "(", source, "-resize", "60x48", ")", "-metric", "MAE",
                             "-compare", "-format", "%[distortion]", "info:"});
                EXPECT_LT(std::stod(difference) * 255, 4);
            }
            fs::remove(output);
        }
    }
    EXPECT_THAT(Script.Messages, IsEmpty());
}

TEST_F(BatchRun, ReachesAFileSizeWithThePhotoAsSeen)
{
    const fs::path source = WriteOrientedPhoto(Folder / "a.jpg", 6, "300x200", "0.2");
    // Noise in the photo keeps the PNG from packing too well. The stored 300 x 200 is seen as 200
    // x 300, so the height has to be one and a half times the width.
    Settings = {.Size = {.Mode = SizeMode::FileSize, .FileSize = "40"}, .Output = {.Format = "*.png - "}};
    Script.Run({source}, Settings);

    const std::string size = SeenSize(Folder / "a-1.png");
    int width = 0;
    int height = 0;
    ASSERT_EQ(std::sscanf(size.c_str(), "%dx%d", &width, &height), 2);
    EXPECT_NEAR(width * 3.0 / 2, height, 1.5) << size;
    EXPECT_NEAR(fs::file_size(Folder / "a-1.png") / 1024.0, 40, 2);
    // The exclamation mark forces exactly this size; fitting by proportion could miss it by a
    // pixel, and the two could not be compared.
    EXPECT_LT(SeenDifference(Folder / "a-1.png", source, size + "!"), 4);
}

TEST_F(BatchRun, TellsATrialThatTheFormatRefusesForItsSizeFromOtherFailures)
{
    using imaging::ResizeFilter;
    const Photo photo(Source("a.png"));
    const auto trial = [&](const char* target, PixelSize size) {
        return photo.BytesWhenSaved(Folder / target, size, ResizeFilter::Bilinear);
    };
    // Apart from the last, each size is one pixel beyond what its format takes, such as 256 for
    // icons or 65535 for GIF.
    for (const auto& [target, size] : {std::pair{"a.ico", PixelSize{257, 2}},
                                       {"a.cur", {2, 257}},
                                       {"a.gif", {65536, 1}},
                                       {"a.jpg", {1, 65501}},
                                       {"a.psd", {30001, 1}},
                                       // More pixels than an image in A8R8G8B8 can have.
                                       {"a.png", {30000, 20000}}}) {
        EXPECT_EQ(trial(target, size), (std::variant<std::int64_t, TrialFault>(TrialFault::TooLarge)))
            << target;
    }
    {
        const imaging::LoadLimit memory(100'000);
        // 200 x 200 pixels of four bytes are 160,000, over the limit, so too little memory counts
        // as too large as well.
        EXPECT_EQ(trial("a.png", {200, 200}), (std::variant<std::int64_t, TrialFault>(TrialFault::TooLarge)));
    }
    // A side of zero is a fault of its own, since trying a smaller size would not help. An unknown
    // format throws instead, as no size could cure that.
    EXPECT_EQ(trial("a.ico", {0, 2}), (std::variant<std::int64_t, TrialFault>(TrialFault::Unresizable)));
    EXPECT_THROW(trial("a.xyz", {2, 2}), imaging::EImagingError);
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(trial("a.ico", {256, 2})));
    // The target's name only chooses the format; a trial leaves no file.
    EXPECT_THAT(Folder.Files(), ElementsAre("a.png"));
}

TEST_F(BatchRun, ReachesAFileSizeWithAnIconOrACursorOfAtMost256Pixels)
{
    // Smooth photos make small files, so that the first guess from the source's size is far too large.
    const struct {
        PixelSize Source;
        double Kilobytes;
        const char* Extension;
        // At 32 bits a pixel 256 x 192 takes 192 KB, well under the 400 asked for. 200 x 20 grows
        // to 256 x 25.6, rounded to 26, and takes 26 KB of 40.
        std::optional<PixelSize> Largest; ///< When even the largest icon is smaller than asked.
    } cases[] = {
        {{640, 480}, 40, "ico", {}},
        {{900, 600}, 40, "cur", {}},
        {{640, 480}, 5, "ico", {}},
        {{640, 480}, 400, "ico", PixelSize{256, 192}},
        {{200, 20}, 40, "cur", PixelSize{256, 26}},
    };
    for (const auto& each : cases) {
        const fs::path source = Folder / "photo.jpg";
        WriteWithMagick(source, GradientImage(each.Source.Width, each.Source.Height));
        Settings = {.Size = {.Mode = SizeMode::FileSize, .FileSize = fmt::format("{}", each.Kilobytes)},
                    .Output = {.Name = "%name%", .Format = fmt::format("*.{} - ", each.Extension)}};
        Script.Run({source}, Settings);

        const fs::path output = fs::path(source).replace_extension(each.Extension);
        PixelSize size;
        ASSERT_EQ(std::sscanf(RunTool({"icotool", "-l", output}).c_str(),
                              "--icon --index=1 --width=%d --height=%d --bit-depth=32 --palette-size=0\n",
                              &size.Width, &size.Height),
                  2)
            << output;
        EXPECT_EQ(Identify(output.filename(), "%wx%h"), fmt::format("{}x{}", size.Width, size.Height));
        if (each.Largest) {
            EXPECT_EQ(size, *each.Largest);
        } else {
            EXPECT_LE(std::max(size.Width, size.Height), 256);
            // Divided by the source's width, this allows the height to be one pixel off the true
            // proportion: from 640 x 480, a width of 100 goes with 74 to 76.
            EXPECT_NEAR(size.Width * each.Source.Height, size.Height * each.Source.Width, each.Source.Width);
            EXPECT_NEAR(fs::file_size(output) / 1024.0, each.Kilobytes, 0.02 * each.Kilobytes) << output;
        }
        fs::remove(output);
    }
    EXPECT_THAT(Script.Messages, IsEmpty());
}

} // namespace
} // namespace app

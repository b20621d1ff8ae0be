/*
 * Puts crowded Exif blocks through a load and a save and lets exiftool judge what came out. The
 * first test checks the input photos themselves, so that a fault found later is not one of the
 * layouts. The other two hand their sources to Carry, which saves copies and notes refusals, and
 * its result to ExpectWhole, which joins the faults found with the reason of a refusal.
 */
#include "tests/metadata/CrowdedExif.h"
#include "metadata/exif/ReaderWriter.Exif.h"
#include "platform/base/Text.h"
#include "tests/metadata/CameraPhotos.h"
#include "tests/metadata/ExifComparison.h"
#include "tests/support/Files.h"
#include "tests/support/Tools.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace metadata {
namespace {

namespace fs = std::filesystem;
using namespace support;

constexpr std::string_view Program = "Halvorn Media Skalora";
constexpr std::size_t GeneratedCount = 64;

class CrowdedExifFiles : public testing::Test {
protected:
    /// Carries each source's metadata into a JPEG of its own, as the batch run does: Software set,
    /// the pixel dimensions refreshed. A refused save leaves no output.
    std::vector<CarriedPhoto> Carry(const std::vector<fs::path>& sources)
    {
        std::vector<CarriedPhoto> photos;
        for (const fs::path& source : sources) {
            // The bare picture must be there before the save, and must go again when the save
            // throws: a file left behind would be judged as an output that lost its tags, not as
            // one not saved.
            const fs::path output = WriteFile(folder_ / "out" / source.filename(), images_.Picture);
            try {
                TExifData data;
                data.LoadFromJPEGFile(source);
                data.Set(ExifProperty::Software, std::string(Program));
                data.SaveToJPEGFile(output);
            } catch (const std::exception& error) {
                fs::remove(output);
                refused_[source.filename()] = error.what();
            }
            // Refused photos are listed too, so that faults[i] in ExpectWhole belongs to
            // photos[i].
            photos.push_back({source, output});
        }
        return photos;
    }

    std::vector<fs::path> WriteGeneratedPhotos()
    {
        // Qualified, as the member of the same name hides the function of the namespace.
        return metadata::WriteGeneratedPhotos(folder_ / "generated", GeneratedCount, images_);
    }

    void ExpectWhole(const std::vector<CarriedPhoto>& photos)
    {
        const std::vector<std::string> faults = FaultsOfCarriedExif(photos, Program);
        for (std::size_t i = 0; i < photos.size(); ++i) {
            const fs::path name = photos[i].Source.filename();
            EXPECT_EQ(faults[i], "") << name << (refused_.contains(name) ? ": " + refused_[name] : "");
        }
    }

    // Stands before images_, whose initializer already needs the path.
    TempFolder folder_;
    FixtureImages images_{folder_.Path()};
    std::map<fs::path, std::string> refused_;
};

TEST_F(CrowdedExifFiles, TheLayoutsAreReadAsCamerasWroteThem)
{
    std::vector<fs::path> sources = WritePhotosThatLostValues(folder_.Path(), images_);
    const std::vector<fs::path> generated = WriteGeneratedPhotos();
    sources.insert(sources.end(), generated.begin(), generated.end());
    std::vector<std::string> arguments{"exiftool", "-q", "-validate", "-a", "-s3", "-Warning", "--Validate"};
    for (const fs::path& source : sources)
        arguments.push_back(source);
    // Exiftool takes the private value for a known text and the stray pointers for second ones;
    // no offset of the layouts is bad but those of the damaged descriptions, and no value overlaps
    // another.
    const std::string found = RunTool(arguments);
    std::string warnings;
    for (const std::string_view line : platform::Split(found, '\n'))
        if (line.find("ImageDescription") == std::string_view::npos)
            warnings.append(line).append("\n");
    // Some words lack their first letter to match both cases, as nvalid does Invalid and invalid.
    EXPECT_THAT(warnings, testing::Not(testing::ContainsRegex("Bad|overlap|past|Suspicious|nvalid|rror")));

    // Every value of the maker notes outside their declared bytes is read with its bytes.
    for (const auto& [name, layout] : LayoutsThatLostValues()) {
        const std::string exif = CrowdedExif(layout, images_);
        EXPECT_LE(exif.size(), 65533) << name;
        // Size leaves out the six bytes of the Exif header; a Size of zero is not compared.
        if (layout.Size != 0) {
            EXPECT_EQ(exif.size(), layout.Size + 6) << name;
        }
        std::vector<std::string> values{"exiftool", "-b", "-u"};
        std::string expected;
        const std::vector<PlacedPiece> places = PlacesOf(layout, images_);
        for (std::size_t i = 0; i < layout.Pieces.size(); ++i) {
            // The request and the expected bytes grow in the same order, since the output is
            // compared as one run.
            if (const Piece& piece = layout.Pieces[i]; piece.Of == Piece::NoteValue) {
                values.push_back(fmt::format("-MakerNotes:*_0x{:04x}", piece.ID));
                constexpr std::size_t ExifHeaderSize = 6;
                // Start and End count from the TIFF header. A piece from 100 to 120 with a Reach
                // of 8 yields the 28 bytes from 106 on.
                expected += exif.substr(ExifHeaderSize + places[i].Start,
                                        places[i].End - places[i].Start + piece.Reach);
            }
        }
        values.push_back(folder_ / (name + ".jpg"));
        // Without a tag named, exiftool would print everything it finds.
        if (!expected.empty()) {
            EXPECT_EQ(RunTool(values), expected) << name;
        }
    }
}

TEST_F(CrowdedExifFiles, APhotoWhoseValuesFittedComesOutWhole)
{
    ExpectWhole(Carry(WritePhotosThatLostValues(folder_.Path(), images_)));
}

TEST_F(CrowdedExifFiles, GeneratedLayoutsNearTheLimitComeOutWhole)
{
    ExpectWhole(Carry(WriteGeneratedPhotos()));
}

} // namespace
} // namespace metadata

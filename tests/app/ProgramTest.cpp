// The real program on a real display, worked through the keyboard and checked with other tools.

#include "tests/support/Desktop.h"
#include "tests/support/Tools.h"

#include <gmock/gmock.h>

namespace {

namespace fs = std::filesystem;
using namespace support;
using testing::ElementsAre;

/// Red in the upper half and blue in the lower.
void Draw(const fs::path& file, const std::string& halfSize)
{
    fs::create_directories(file.parent_path());
    RunTool({"convert", "-size", halfSize, "xc:red", "xc:blue", "-append", file});
}

// Gives the format, the size and two colour samples. Rounding the red near the top and the blue
// near the bottom to 0 or 1 hides the losses of JPEG, while a picture turned upside down would
// still show.
std::string Describe(const fs::path& file)
{
    return RunTool(
        {"convert", file, "-format", "%m %wx%h %[fx:round(p{9,9}.r)] %[fx:round(p{9,h-9}.b)]", "info:"});
}

TEST(Program, ResizesAFolderOfPhotosAndKeepsTheirMetadata)
{
    const TempHome home;
    const TempFolder photos;
    Draw(photos / "Bergsee.JPG", "1600x600");
    RunTool({"exiftool", "-overwrite_original", "-Make=Acme", "-DateTimeOriginal=2024:07:01 12:30:00",
             "-XMP-dc:Title=Lake", photos / "Bergsee.JPG"});
    // Read only after ExifTool has written its tags, since the run must leave exactly these bytes.
    const std::string source = ReadText(photos / "Bergsee.JPG");
    Draw(photos / "sub/portrait.png", "300x200");
    // The byte FF cannot occur in UTF-8, so the program has to carry the name as plain bytes, from
    // listing the folder to writing the output.
    fs::rename(photos / "sub/portrait.png", photos / "sub/写真\xFF.png");
    WriteFile(photos / "notes.jpg", "no image");

    // A copy finds neither the start configuration nor a running instance of the build's own program.
    fs::copy_file(SKALORA_PROGRAM, home / "skalora");
    // Makes Qt draw on the X server that xvfb-run starts.
    const ScopedVariable platform("QT_QPA_PLATFORM", "xcb");
    const ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    const ScopedVariable order("LC_ALL", "C.UTF-8");
    RunTool({"xvfb-run", "--auto-servernum", RUN_BY_SHORTCUT, photos / "sub/写真\xFF-1.png", home / "skalora",
             photos.Path()});

    EXPECT_THAT(photos.Files(), ElementsAre("Bergsee-1.JPG", "Bergsee.JPG", "notes.jpg", "sub/写真\xFF-1.png",
                                            "sub/写真\xFF.png"));
    EXPECT_EQ(ReadText(photos / "Bergsee.JPG"), source);
    // 1600 x 1200 shrinks to 640 x 480, while the upright 300 x 400 grows to 480 x 640: the box
    // turns with the photo.
    EXPECT_EQ(Describe(photos / "Bergsee-1.JPG"), "JPEG 640x480 1 1");
    EXPECT_EQ(Describe(photos / "sub/写真\xFF-1.png"), "PNG 480x640 1 1");
    // ExifTool prints bare values here, so a lost tag would take its line away.
    EXPECT_EQ(RunTool({"exiftool", "-s3", "-Make", "-DateTimeOriginal", "-EXIF:Software", "-XMP:Title",
                       photos / "Bergsee-1.JPG"}),
              "Acme\n2024:07:01 12:30:00\nHalvorn Media Skalora\nLake\n");
}

TEST(Program, IsInstalledWithAValidDesktopEntryAndItsIcon)
{
    const TempFolder prefix;
    RunTool({CMAKE_COMMAND, "--install", BUILD_FOLDER, "--prefix", prefix.Path()});

    // The list is complete: one installed file more or less fails the test.
    EXPECT_THAT(prefix.Files(), ElementsAre("bin/skalora", "share/applications/skalora.desktop",
                                            "share/icons/hicolor/256x256/apps/skalora.png",
                                            "share/icons/hicolor/scalable/apps/skalora.svg"));
    EXPECT_THAT(ValidDesktopEntries(prefix.Path()), testing::SizeIs(1));
}

} // namespace

/*
 * Checks how an output path is built from a source path and the patterns for folder, name and
 * format, and which patterns are refused beforehand. Both tests are tables of cases. Building
 * keeps the bytes of the source as they are, and checking gives either nothing or a kind of
 * message with the faulty text.
 */
#include "app/logic/OutputPath.h"

#include <gmock/gmock.h>

namespace app {
namespace {

TEST(OutputPath, IsBuiltFromThePatterns)
{
    const struct {
        const char* Source;
        OutputSettings Settings;
        const char* Expected;
    } cases[] = {
        {"/pics/x.JPG", {}, "/pics/x-1.JPG"},
        {"/pics/x.JPG", {.OverwriteSources = true, .Folder = "/out"}, "/pics/x.JPG"},
        {"/pics/a.jpg.jpg", {.Name = "<beibehalten>", .Format = "*.png - PNG-Bild"}, "/pics/a.png"},
        {"/pics/x.jpg", {.Folder = "%ordner%\\neu", .Name = "%0num%-%abs%"}, "/pics/neu/005-120.jpg"},
        {"/pics/x.jpg", {.Folder = "/out/%folder%", .Name = "%num% %other%"}, "/out/pics/5 %other%.jpg"},
        {"/pics/x.jpg", {.Name = "%name% (%breite%x%höhe%=%width%x%height%)"}, "/pics/x (40x30=40x30).jpg"},
        {"/pics/x.jpg", {.Folder = "/out", .Name = "/y"}, "/out//y.jpg"},
        {"/pics/x.jpg", {.Format = "new* - text"}, "/pics/newx-1"},
        {"/a\\b/%folder%/\xFF.jpg", {.Folder = "%ordner%new"}, "/a\\b/%folder%/new/\xFF-1.jpg"},
        {"/%ordner%/x.jpg", {}, "/%ordner%/x-1.jpg"},
    };
    // Each source has number 5 of 120 and 40 x 30 pixels, so %0num% is padded to three digits,
    // 005. Unknown placeholders stay, and placeholders or backslashes in the source path itself
    // are not replaced.
    for (const auto& [source, settings, expected] : cases)
        EXPECT_EQ(OutputPathOf({source, 5, 120, {40, 30}}, settings).native(), expected);
}

TEST(OutputPath, PatternsAreCheckedBeforeARun)
{
    for (const char* folder : {"<keep>", "%ordner%", "%folder%\\neu", "/", "/out/"})
        EXPECT_FALSE(CheckPatterns({.Folder = folder})) << folder;
    const auto isFault = [](MessageKind kind, const char* text) {
        return testing::Optional(testing::FieldsAre(kind, text));
    };
    // The empty name is a fault too, but the folder is reported first. Overwriting the sources
    // does not skip the check.
    for (const char* folder : {"out", "C:\\out", "\\\\server\\share", "/out/a*b"})
        EXPECT_THAT(CheckPatterns({.OverwriteSources = true, .Folder = folder, .Name = ""}),
                    isFault(MessageKind::ordnerfalsch, folder));
    EXPECT_THAT(CheckPatterns({.Folder = ""}), isFault(MessageKind::keinordner, ""));
    EXPECT_THAT(CheckPatterns({.Name = ""}), isFault(MessageKind::keinname, ""));
}

} // namespace
} // namespace app

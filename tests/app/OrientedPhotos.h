// Photos whose Exif data says how they are to be turned, and how other programs see our outputs.
#pragma once

#include "tests/support/Tools.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace support {

/// The box as seen that the photo is fitted into, by its orientation and whether the box turns with
/// the photo, as ImageMagick writes the size: "60x48".
inline std::string BoxFor(int orientation, bool turnsWithThePhoto)
{
    const bool seenUpright = orientation >= 5 && orientation <= 8;
    return turnsWithThePhoto && seenUpright ? "48x60" : "60x48";
}

/// A JPEG whose corners all differ, so that every wrong turn or mirroring shows, with an Exif
/// thumbnail and, unless the value is 0, an orientation tag of that value. Noise makes it pack less.
inline std::filesystem::path WriteOrientedPhoto(const std::filesystem::path& path, int orientation,
                                                const std::string& size = "120x80",
                                                const std::string& noise = "0")
{
    const std::filesystem::path thumbnail = path.string() + ".thumbnail.jpg";
    RunTool({"convert",  "-size",      size,  "xc:",    "-channel", "R",        "-fx", "1-j/h",
             "-channel", "G",          "-fx", "i/w",    "-channel", "B",        "-fx", "0.25",
             "+channel", "-attenuate", noise, "+noise", "Gaussian", "-quality", "95",  path});
    RunTool({"convert", path, "-resize", "30x20", thumbnail});
    RunTool({"exiftool", "-q", "-overwrite_original", "-ThumbnailImage<=" + thumbnail.string(),
             orientation == 0 ? "-Orientation=" : fmt::format("-Orientation#={}", orientation), path});
    std::filesystem::remove(thumbnail);
    return path;
}

/// The width and height of the file as it is seen, as "60x40".
inline std::string SeenSize(const std::filesystem::path& file)
{
    return RunTool({"convert", file, "-auto-orient", "-format", "%wx%h", "info:"});
}

/// The mean difference, in levels of 255, between the file as seen and the source as seen and then
/// fitted into the box.
inline double SeenDifference(const std::filesystem::path& file, const std::filesystem::path& source,
                             const std::string& box)
{
    const std::string normalized =
        RunTool({"convert", "(", file, "-auto-orient", ")", "(", source, "-auto-orient", "-resize", box, ")",
                 "-metric", "MAE", "-compare", "-format", "%[distortion]", "info:"});
    return std::stod(normalized) * 255;
}

/// The Exif orientation and the thumbnail's bytes as ExifTool reads them, one after the other.
inline std::string OrientationAndThumbnail(const std::filesystem::path& file)
{
    return RunTool({"exiftool", "-n", "-b", "-Orientation", "-ThumbnailImage", file});
}

/// The output is seen as the source is seen, fitted into the box, as ImageMagick fits it; a JPEG output
/// keeps the source's orientation tag and thumbnail.
inline void ExpectSeenAsTheSource(const std::filesystem::path& output, const std::filesystem::path& source,
                                  const std::string& box)
{
    SCOPED_TRACE(fmt::format("{} into {}", output.filename().native(), box));
    const std::string fitted =
        RunTool({"convert", source, "-auto-orient", "-resize", box, "-format", "%wx%h", "info:"});
    ASSERT_EQ(SeenSize(output), fitted);
    EXPECT_LT(SeenDifference(output, source, box), 4);
    if (output.extension() == ".jpg") {
        EXPECT_EQ(OrientationAndThumbnail(output), OrientationAndThumbnail(source));
    }
}

} // namespace support

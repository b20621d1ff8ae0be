// Photos whose Exif data says how they are to be turned, or whose JFIF segment how large they are to
// be printed, and how other programs see our outputs.
#pragma once

#include "tests/support/Files.h"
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

/// A JPEG whose corners all differ, so that every wrong turn or mirroring shows. Noise makes it pack less.
inline std::filesystem::path WriteCornersPhoto(const std::filesystem::path& path, const std::string& size,
                                               const std::string& noise = "0")
{
    RunTool({"convert",  "-size",      size,  "xc:",    "-channel", "R",        "-fx", "1-j/h",
             "-channel", "G",          "-fx", "i/w",    "-channel", "B",        "-fx", "0.25",
             "+channel", "-attenuate", noise, "+noise", "Gaussian", "-quality", "95",  path});
    return path;
}

/// The marker, the length and the data.
inline std::string JpegSegment(char marker, std::string_view data)
{
    const std::size_t length = data.size() + 2;
    return std::string{'\xFF', marker, static_cast<char>(length >> 8), static_cast<char>(length)}.append(
        data);
}

/// A JFIF 1.02 segment without a thumbnail.
inline std::string JfifSegment(std::uint8_t units, std::uint16_t xDensity, std::uint16_t yDensity)
{
    std::string data{"JFIF\0\1\2", 7};
    data += static_cast<char>(units);
    for (const std::uint16_t density : {xDensity, yDensity})
        data += {static_cast<char>(density >> 8), static_cast<char>(density)};
    data += {'\0', '\0'};
    return JpegSegment('\xE0', data);
}

/// The photo of corners with `head` in place of the segments that ImageMagick writes in front of its
/// tables.
inline std::filesystem::path WriteCornersPhotoWithHead(const std::filesystem::path& path,
                                                       const std::string& size, std::string_view head)
{
    constexpr std::uint8_t APP0 = 0xE0;
    constexpr std::uint8_t APP15 = 0xEF;
    const std::string written = ReadText(WriteCornersPhoto(path, size));
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(written.at(at)); };
    std::size_t tables = 2;
    while (byte(tables + 1) >= APP0 && byte(tables + 1) <= APP15)
        tables += 2 + (byte(tables + 2) << 8 | byte(tables + 3));
    return WriteFile(path, written.substr(0, 2).append(head).append(written.substr(tables)));
}

/// A JPEG whose corners all differ, with an Exif thumbnail and, unless the value is 0, an orientation
/// tag of that value.
inline std::filesystem::path WriteOrientedPhoto(const std::filesystem::path& path, int orientation,
                                                const std::string& size = "120x80",
                                                const std::string& noise = "0")
{
    const std::filesystem::path thumbnail = path.string() + ".thumbnail.jpg";
    WriteCornersPhoto(path, size, noise);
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

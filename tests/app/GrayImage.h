#pragma once

#include "tests/support/Files.h"
#include "tests/support/Tools.h"

#include <fmt/core.h>

namespace support {

/// Writes a PNG image, under any name: the content tells the format. Gives the path back.
inline std::filesystem::path WriteGrayImage(const std::filesystem::path& path, int width = 4, int height = 3)
{
    return WriteFile(path,
                     RunTool({"convert", "-size", fmt::format("{}x{}", width, height), "xc:gray", "png:-"}));
}

} // namespace support

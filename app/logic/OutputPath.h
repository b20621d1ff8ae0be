// From the user's folder, name and format patterns to the path of one output.
#pragma once

#include "app/logic/Messages.h"
#include "app/logic/TargetSize.h"

#include <filesystem>
#include <optional>
#include <string>

namespace app {

/// The placeholders of both languages work in either, and so do "<keep>" and "<beibehalten>".
struct OutputSettings {
    bool OverwriteSources = false;
    std::string Folder = "<keep>"; ///< Both "/" and "\" separate.
    std::string Name = "%name%-1";
    std::string Format = "<keep>"; ///< Such as "*.jpg - JPEG Image".
};

struct PatternFault {
    MessageKind Kind;
    std::string Text;
};

/// The first reason why no run can start with these patterns.
std::optional<PatternFault> CheckPatterns(const OutputSettings& settings);

/// What the placeholders stand for.
struct SourceEntry {
    std::filesystem::path Path;
    std::size_t Number; ///< Counted from 1.
    std::size_t Count;
    PixelSize Size; ///< As loaded, before resizing.
};

std::filesystem::path OutputPathOf(const SourceEntry& source, const OutputSettings& settings);

} // namespace app

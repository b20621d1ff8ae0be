#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The running executable, with all links resolved.
const std::filesystem::path& ProgramFile();

/// The text by which the key store says that a program opens a file. No shell ever reads it.
std::string OpenCommand(const std::filesystem::path& program);

/// The reverse of `OpenCommand`, whatever characters the path holds.
std::optional<std::filesystem::path> ProgramOfCommand(std::string_view command);

} // namespace platform

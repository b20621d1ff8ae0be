/*
 * Finds the running executable and converts between a program's path and its open command.
 */
#include "platform/base/ProgramFile.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr std::string_view BeforeProgram = R"(")";
constexpr std::string_view AfterProgram = R"(" "%1")";

} // namespace

const fs::path& ProgramFile()
{
    // Asked once: the link changes when an update replaces the executable.
    static const fs::path file = fs::read_symlink("/proc/self/exe");
    return file;
}

std::string OpenCommand(const fs::path& program)
{
    // The path /usr/bin/app becomes "/usr/bin/app" "%1", with no escaping.
    return std::string(BeforeProgram).append(program.native()).append(AfterProgram);
}

std::optional<fs::path> ProgramOfCommand(std::string_view command)
{
    // Only the fixed text at both ends is compared, so quotes within the path do no harm. The end
    // goes first: a command of nothing but that end has no opening quote left and gives nothing.
    if (!command.ends_with(AfterProgram))
        return std::nullopt;
    command.remove_suffix(AfterProgram.size());
    if (!command.starts_with(BeforeProgram))
        return std::nullopt;
    return command.substr(BeforeProgram.size());
}

} // namespace platform

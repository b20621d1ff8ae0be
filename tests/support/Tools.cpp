/*
 * Starts a program, waits for it and gathers its status and both outputs. The outputs go to files
 * in a temporary folder and not through pipes, so a program can write a lot without blocking on a
 * parent that only waits. TryTool throws when the program cannot be started or waited for and
 * reports any other failure in the status, which RunTool turns into an exception.
 */
#include "tests/support/Tools.h"

#include "tests/support/Files.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {

ToolResult TryTool(const std::vector<std::string>& arguments)
{
    const TempFolder folder;
    const std::filesystem::path output = WriteFile(folder / "output", "");
    const std::filesystem::path errors = WriteFile(folder / "errors", "");

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // The pointers lead into the caller's strings, which outlive the call. The cast is needed for
    // the signature; posix_spawnp does not change the text.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A program that reads its input finds the end at once and cannot hang waiting for a terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY, 0);
    pid_t child = 0;
    // Gives the error as its result, not in errno. The child inherits the current environment,
    // including what a ScopedVariable has set.
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "cannot start " + arguments[0]);

    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        throw std::system_error(errno, std::generic_category(), "cannot wait for " + arguments[0]);
    // A program ended by signal 9 gives 137. The files are read here, before the folder is
    // removed.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadText(output),
            ReadText(errors)};
}

std::string RunTool(const std::vector<std::string>& arguments)
{
    ToolResult result = TryTool(arguments);
    if (result.Status != 0)
        throw std::runtime_error(
            fmt::format("{} ended with {}: {}", fmt::join(arguments, " "), result.Status, result.Errors));
    return std::move(result.Output);
}

std::vector<std::string> SortedLines(const std::string& output)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < output.size();) {
        // A last line without a line break ends at the end of the text. A final line break adds no
        // empty line, while empty lines in between are kept: "b\n\na" gives three.
        const std::size_t end = std::min(output.find('\n', at), output.size());
        lines.push_back(output.substr(at, end - at));
        at = end + 1;
    }
    std::ranges::sort(lines);
    return lines;
}

} // namespace support

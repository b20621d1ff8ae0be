// Runs the independent programs that check our output.
#pragma once

#include <string>
#include <vector>

namespace support {

struct ToolResult {
    int Status; ///< The exit status, or 128 plus the number of the signal that ended the program.
    std::string Output;
    std::string Errors;
};

/// Runs a program from the search path, without a shell, and waits for it.
ToolResult TryTool(const std::vector<std::string>& arguments);

/// Gives the standard output; throws, and so fails the test, when the program fails.
std::string RunTool(const std::vector<std::string>& arguments);

/// The lines of an output whose order says nothing, in sorted order.
std::vector<std::string> SortedLines(const std::string& output);

} // namespace support

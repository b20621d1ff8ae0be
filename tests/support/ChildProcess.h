// Runs a piece of a test in a process of its own, to break or to watch its system calls.
#pragma once

#include <functional>
#include <vector>

namespace support {

/// Gives what `work` answers in a process where each of these system calls fails with the error.
bool WithFailingCalls(const std::vector<long>& calls, int error, const std::function<bool()>& work);

/// Halts the process before and after each of its system calls, which are the only moments at which
/// a file can change, and kills it as soon as `mayGoOn` answers false. Tells whether it was killed.
bool WatchEveryCall(const std::function<void()>& work, const std::function<bool()>& mayGoOn);

} // namespace support

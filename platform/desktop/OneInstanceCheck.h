#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace platform {

class ECreateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Takes the parameters of later starts. A process has at most one; while it has none, they go on.
class TOneInstanceCheck {
public:
    TOneInstanceCheck();
    ~TOneInstanceCheck();
    TOneInstanceCheck(const TOneInstanceCheck&) = delete;
    TOneInstanceCheck& operator=(const TOneInstanceCheck&) = delete;

    /// The hook for the InstanceListener.
    static void Forward(pid_t processId, std::string_view commandLine, bool& allow);

    /// The first of the parameters is the program's path. Setting `allow` lets the new start go on.
    std::function<void(pid_t processId, const std::vector<std::filesystem::path>& params, bool& allow)>
        OnNewInstance;
};

} // namespace platform

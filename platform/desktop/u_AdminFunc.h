#pragma once

#include <QObject>

#include <filesystem>
#include <functional>

namespace platform {

bool IsUserAnAdminCompat();

enum class RestartOutcome {
    Started,  ///< The new instance is up; the caller may end.
    Declined, ///< The user did not give the password.
    Failed,
};

/// Starts the program as the administrator, on the same display and without parameters. Returns at
/// once; the outcome arrives through the event loop, as long as `context` lives.
void RestartAsAdministrator(const std::filesystem::path& program, QObject& context,
                            std::function<void(RestartOutcome)> onOutcome);

/// Tells the instance that restarted this one, if any, that the start has succeeded.
void ConfirmRestart();

} // namespace platform

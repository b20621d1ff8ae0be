/*
 * Changes environment variables for the length of a scope and, for TempHome, points the home and
 * XDG variables into a fresh temporary folder. The environment is shared by the whole process, so
 * changes to the same variable must end in the reverse order of their start.
 */
#include "tests/support/Environment.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace support {
namespace {

void SetVariable(const char* name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

} // namespace

ScopedVariable::ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name)
{
    // The value is copied before the change, which may invalidate the pointer that getenv gave.
    if (const char* former = std::getenv(name))
        former_ = former;
    SetVariable(name, value);
}

ScopedVariable::~ScopedVariable()
{
    SetVariable(name_, former_);
}

TempHome::TempHome()
{
    fs::create_directory(PackageData());
    fs::create_directory_symlink("/usr/share/mime", PackageData() / "mime");
    fs::create_directory(Path() / "runtime");
    // The XDG rules demand a runtime folder that only its owner can enter.
    fs::permissions(Path() / "runtime", fs::perms::owner_all);

    variables_.emplace_back("HOME", Path());
    variables_.emplace_back("XDG_CACHE_HOME", Path() / "cache");
    variables_.emplace_back("XDG_CONFIG_DIRS", Path() / "etc");
    variables_.emplace_back("XDG_CONFIG_HOME", Path() / "config");
    variables_.emplace_back("XDG_CURRENT_DESKTOP", std::nullopt);
    // The earlier folder takes precedence, so the administrator's changes override what packages
    // install.
    variables_.emplace_back("XDG_DATA_DIRS", SystemData().string() + ':' + PackageData().string());
    variables_.emplace_back("XDG_DATA_HOME", UserData());
    variables_.emplace_back("XDG_RUNTIME_DIR", Path() / "runtime");
}

} // namespace support

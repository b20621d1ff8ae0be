#pragma once

#include "tests/support/Files.h"

#include <list>
#include <optional>
#include <string>

namespace support {

/// While it lives, an environment variable has another value, or none.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> former_;
};

/// While it lives, the user's folders and the system-wide folders that programs write to all lie in
/// this temporary folder, for this process and those it starts. Of the real system only the MIME
/// types are visible; no application is installed.
class TempHome : public TempFolder {
public:
    TempHome();

    std::filesystem::path UserData() const { return Path() / "data"; }
    /// Where the administrator's changes go.
    std::filesystem::path SystemData() const { return Path() / "local"; }
    /// Where packages install their files.
    std::filesystem::path PackageData() const { return Path() / "share"; }

private:
    std::list<ScopedVariable> variables_;
};

} // namespace support

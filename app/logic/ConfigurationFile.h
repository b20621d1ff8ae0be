#pragma once

#include "app/logic/Language.h"
#include "platform/base/Bytes.h"
#include "platform/base/IniText.h"

#include <QString>

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace app {

inline constexpr const char* ConfigurationExtension = ".vqx";

/// The data is no text, or too long to be a configuration.
class ENoConfiguration : public std::runtime_error {
public:
    ENoConfiguration(const std::string& message, const Text& reason)
        : std::runtime_error(message), reason_(reason)
    {
    }

    /// Why, in the words of the user interface.
    const Text& Reason() const { return reason_; }

private:
    Text reason_;
};

/// The content of a configuration: an INI text in UTF-16. Sections and keys that nobody writes to
/// are kept. A value that is missing or cannot be read gives the fallback.
class ConfigurationFile {
public:
    ConfigurationFile() = default;
    /// Without the byte-order mark of UTF-16 the bytes are taken as UTF-8.
    explicit ConfigurationFile(platform::ByteView content);

    /// A missing file reads as empty. A save starts from it too, so that a file that it refuses is
    /// never written over.
    static ConfigurationFile Load(const std::filesystem::path& file);

    /// Fails with ENoConfiguration, and leaves the file as it is, when what it would write is too long
    /// to be read again.
    void Save(const std::filesystem::path& file) const;
    platform::Bytes Content() const;

    QString ReadString(std::string_view section, std::string_view key, const QString& fallback) const;
    int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    /// A line break, which a value cannot hold, becomes a blank.
    void WriteString(std::string_view section, std::string_view key, const QString& value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

private:
    platform::IniText text_;
};

} // namespace app

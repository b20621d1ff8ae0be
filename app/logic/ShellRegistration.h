// The keys that connect the program with the file manager.
#pragma once

#include "app/logic/Language.h"
#include "platform/base/KeyStore.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// The owners of verbs that are no extension and no file type.
inline constexpr std::string_view Folders = "Folder";
inline constexpr std::string_view AllFiles = "*";

/// Makes the program open the files of an extension, whose dot may be missing. False for an empty one.
bool RegisterFileExtension(platform::KeyStore& keys, std::string_view extension, const std::string& typeName,
                           const std::string& description, const std::filesystem::path& program);
/// Deletes the extension and its file type; nothing, and false, unless both exist.
bool UnregisterFileExtension(platform::KeyStore& keys, std::string_view extension);

/// The usable extensions, each with its dot, of a list such as "jpg, .png".
std::vector<std::string> ListedExtensions(std::string_view list);

/// Reads and changes one program's entries. New captions are in the given language; the entries of
/// either language are recognised.
class ShellRegistration {
public:
    ShellRegistration(platform::KeyStore& keys, std::filesystem::path program, Language language)
        : keys_(keys), program_(std::move(program)), language_(language)
    {
    }

    void RegisterConfigurationType();
    void RemoveConfigurationType();
    bool HasConfigurationType() const;

    void RegisterVerb(std::string_view owner);
    void RemoveVerb(std::string_view owner);
    bool HasVerb(std::string_view owner) const;

    void RegisterVerbForExtensions(std::string_view list);
    void RemoveVerbForExtensions(std::string_view list);

private:
    platform::KeyStore& keys_;
    std::filesystem::path program_;
    Language language_;
};

} // namespace app

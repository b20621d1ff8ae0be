/*
 * Writes, recognises and deletes the keys that tie file types and menu verbs to one program. An
 * extension's key holds the name of a type, and the type's own keys hold its description, icon and
 * open command. A verb sits below its owner's key, with its caption as the value and its command
 * one level deeper. An entry counts as the program's own when its stored command equals the one
 * that would be written now.
 */
#include "app/logic/ShellRegistration.h"

#include "app/logic/ConfigurationFile.h"
#include "app/logic/Strings.h"
#include "platform/base/ProgramFile.h"
#include "platform/base/Text.h"

namespace app {
namespace {

// The name is also the key of the type, so each language has a key of its own. A change to these
// texts would leave entries that are already registered unrecognised.
constexpr Text TypeName{"HVN Skalora Konfiguration", "HVN Skalora Configuration"};
constexpr Text VerbCaption{"Öffnen mit HVN Skalora", "Open with HVN Skalora"};

constexpr const char* IconKey = R"(\DefaultIcon)";
constexpr const char* OpenCommandKey = R"(\Shell\Open\Command)";
constexpr const char* CommandKey = R"(\command)";

// Registering, checking and removing a verb share this key, so they have to agree on it.
std::string VerbKey(std::string_view owner)
{
    return std::string(owner) + R"(\shell\HVNskalora)";
}

std::string WithDot(std::string_view extension)
{
    return std::string(extension.starts_with('.') ? "" : ".").append(extension);
}

} // namespace

bool RegisterFileExtension(platform::KeyStore& keys, std::string_view extension, const std::string& typeName,
                           const std::string& description, const std::filesystem::path& program)
{
    if (extension.empty())
        return false;
    keys.SetValue(WithDot(extension), typeName);
    keys.SetValue(typeName, description);
    // The number after the comma is the index of the icon in the program file.
    keys.SetValue(typeName + IconKey, program.native() + ",0");
    keys.SetValue(typeName + OpenCommandKey, platform::OpenCommand(program));
    return true;
}

bool UnregisterFileExtension(platform::KeyStore& keys, std::string_view extension)
{
    const std::string typeName = keys.Value(WithDot(extension));
    // The steps stop at the first that fails. The extension goes before its type, so that it is
    // not left naming a type that is gone.
    return !typeName.empty() && keys.KeyExists(typeName) && keys.DeleteKey(WithDot(extension)) &&
           keys.DeleteKey(typeName);
}

std::vector<std::string> ListedExtensions(std::string_view list)
{
    constexpr std::string_view Forbidden = R"(<>\/|:?"* )";
    std::vector<std::string> extensions;
    for (const std::string& part : Explode(",", list)) {
        std::string extension(platform::Trimmed(part));
        // Only a part without any dot gets one: "jpg" becomes ".jpg", while "a.jpg" stays as it is
        // and is dropped below because it does not start with a dot. A lone "." is dropped for its
        // length.
        if (extension.find('.') == std::string::npos)
            extension.insert(0, ".");
        if (extension.size() > 1 && extension.starts_with('.') &&
            extension.find_first_of(Forbidden) == std::string::npos)
            extensions.push_back(extension);
    }
    return extensions;
}

void ShellRegistration::RegisterConfigurationType()
{
    const std::string name = TypeName.In(language_).toStdString();
    RegisterFileExtension(keys_, ConfigurationExtension, name, name, program_);
}

void ShellRegistration::RemoveConfigurationType()
{
    if (!UnregisterFileExtension(keys_, ConfigurationExtension))
        return;
    // Registering in both languages has left a type that the extension no longer names.
    keys_.DeleteKey(TypeName.German);
    keys_.DeleteKey(TypeName.English);
}

bool ShellRegistration::HasConfigurationType() const
{
    // The command has to match as well as the key, since a type of this name may have been
    // registered for another program path.
    const auto opensWithUs = [this](const std::string& type) {
        return keys_.KeyExists(type + IconKey) &&
               keys_.Value(type + OpenCommandKey) == platform::OpenCommand(program_);
    };
    return keys_.KeyExists(ConfigurationExtension) &&
           (opensWithUs(TypeName.German) || opensWithUs(TypeName.English));
}

void ShellRegistration::RegisterVerb(std::string_view owner)
{
    keys_.SetValue(VerbKey(owner), VerbCaption.In(language_).toStdString());
    keys_.SetValue(VerbKey(owner) + CommandKey, platform::OpenCommand(program_));
}

void ShellRegistration::RemoveVerb(std::string_view owner)
{
    keys_.DeleteKey(VerbKey(owner));
}

bool ShellRegistration::HasVerb(std::string_view owner) const
{
    // The caption is not compared, so a verb that was registered in the other language is found
    // too.
    return keys_.Value(VerbKey(owner) + CommandKey) == platform::OpenCommand(program_);
}

void ShellRegistration::RegisterVerbForExtensions(std::string_view list)
{
    for (const std::string& extension : ListedExtensions(list)) {
        const std::string type = keys_.Value(extension);
        // The verb goes to the type that the extension names, and to the extension itself when it
        // names none.
        RegisterVerb(type.empty() ? extension : type);
    }
}

void ShellRegistration::RemoveVerbForExtensions(std::string_view list)
{
    for (const std::string& extension : ListedExtensions(list)) {
        // The extension may have been given a type since the verb was registered, so the verb is
        // removed from both places.
        if (const std::string type = keys_.Value(extension); !type.empty())
            RemoveVerb(type);
        RemoveVerb(extension);
    }
}

} // namespace app

// The file holds one line "path=value" for each key. "%", "=" and control characters are written as
// "%" and two hexadecimal digits.
#include "platform/base/KeyStore.h"

#include "platform/base/FileReplacement.h"
#include "platform/base/Text.h"

#include <fmt/core.h>

#include <charconv>

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr char Separator = '\\';

std::string Escaped(std::string_view text)
{
    std::string escaped;
    // As signed values, the bytes of non-ASCII characters could count as control characters; as
    // unsigned ones they are written unchanged.
    for (const unsigned char c : text) {
        if (c < ' ' || c == '%' || c == '=')
            escaped += fmt::format("%{:02X}", c);
        else
            escaped += static_cast<char>(c);
    }
    return escaped;
}

std::string Unescaped(std::string_view text)
{
    constexpr int Hexadecimal = 16;
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = text[i];
        // Two characters must follow the "%": "%3D" becomes "=", while a "%" at the very end of
        // the text stays as it is.
        if (c == '%' && i + 2 < text.size()) {
            std::from_chars(text.data() + i + 1, text.data() + i + 3, c, Hexadecimal);
            i += 2;
        }
        plain += static_cast<char>(c);
    }
    return plain;
}

/// What the entries of all keys below this one begin with.
std::string PrefixBelow(std::string_view key)
{
    // The separator at the end keeps "AB" from counting as below "A". For the root the prefix is
    // empty, which every path begins with.
    return key.empty() ? std::string() : ToUpperAscii(key) + Separator;
}

} // namespace

KeyStore::KeyStore(fs::path file) : file_(std::move(file))
{
    if (!fs::exists(file_))
        return;
    const Bytes content = ReadFile(file_);
    // The first raw "=" ends the path, because Escaped turns one inside the path into "%3D". The
    // empty piece after the last line feed has none and is skipped.
    for (const std::string_view line : Split(AsText(content), '\n'))
        if (const std::size_t equals = line.find('='); equals != std::string_view::npos)
            SetValue(Unescaped(line.substr(0, equals)), Unescaped(line.substr(equals + 1)));
}

bool KeyStore::KeyExists(std::string_view key) const
{
    return keys_.contains(ToUpperAscii(key));
}

std::string KeyStore::Value(std::string_view key) const
{
    const auto found = keys_.find(ToUpperAscii(key));
    return found == keys_.end() ? std::string() : found->second.Value;
}

std::vector<std::string> KeyStore::Subkeys(std::string_view key) const
{
    const std::string prefix = PrefixBelow(key);
    std::vector<std::string> names;
    // Below "a", with the prefix "A\", the path "A\B" matches and "A\B\C" does not, as it has a
    // further separator. Upper case changes no lengths, so the prefix's size also cuts the path as
    // it was spelled.
    for (const auto& [path, subkey] : keys_)
        if (path.starts_with(prefix) && path.find(Separator, prefix.size()) == std::string::npos)
            names.push_back(subkey.Path.substr(prefix.size()));
    return names;
}

void KeyStore::SetValue(std::string_view key, std::string_view value)
{
    const auto create = [this](std::string_view path) -> Key& {
        // An entry that exists is left alone, which keeps its value and its first spelling.
        return keys_.try_emplace(ToUpperAscii(path), Key{.Path = std::string(path)}).first->second;
    };
    // For "a\b\c" this makes "a" and "a\b". DeleteKey and Subkeys count on it: no key stands
    // without its ancestors.
    for (std::size_t end = 0; end < key.size(); ++end)
        if (key[end] == Separator)
            create(key.substr(0, end));
    create(key).Value = value;
}

bool KeyStore::DeleteKey(std::string_view key)
{
    if (keys_.erase(ToUpperAscii(key)) == 0)
        return false;
    // Descendants go by prefix, in a second step, because the key's own path lacks the final
    // separator. Ancestors stay.
    const std::string prefix = PrefixBelow(key);
    std::erase_if(keys_, [&](const auto& entry) { return entry.first.starts_with(prefix); });
    return true;
}

void KeyStore::Save() const
{
    std::string text;
    for (const auto& [path, key] : keys_)
        text += Escaped(key.Path) + '=' + Escaped(key.Value) + '\n';
    // The file's directory may not exist yet when the tree is saved for the first time.
    fs::create_directories(file_.parent_path());
    ReplaceFile(file_, AsBytes(text));
}

} // namespace platform

#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A tree of keys, each with one text value, that is kept in one file. A key is given by its path,
/// with "\" between the names; names are compared without regard to case. Changes reach the file
/// only through `Save`.
class KeyStore {
public:
    /// A missing file is an empty tree.
    explicit KeyStore(std::filesystem::path file);

    bool KeyExists(std::string_view key) const;
    /// Empty for a missing key.
    std::string Value(std::string_view key) const;
    /// The names directly below the key; the empty key is the root.
    std::vector<std::string> Subkeys(std::string_view key) const;

    /// Creates the key and its ancestors as needed.
    void SetValue(std::string_view key, std::string_view value);
    /// Deletes the key with all its subkeys, and tells whether it existed.
    bool DeleteKey(std::string_view key);

    void Save() const;

private:
    struct Key {
        std::string Path; ///< As it was first spelled.
        std::string Value;
    };

    std::filesystem::path file_;
    std::map<std::string, Key> keys_; ///< By the path in upper case.
};

} // namespace platform

// The lists that tell a desktop which applications open which MIME types. An application is named by
// the file name of its desktop entry.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform {

using Applications = std::vector<std::string>;

/// The installed applications for a type, in the desktop's order: the first is the one that opens it.
Applications ApplicationsFor(const std::string& mimeType);

/// Appends applications to the data folder's list for each type, and notes there what was added.
void AddAssociations(const std::map<std::string, Applications>& applicationsByType);

/// Takes back all that `AddAssociations` added, and nothing else.
void WithdrawAssociations();

} // namespace platform

// File types and context-menu verbs are kept as keys, and written out as the files that desktops read:
//
//     .ext                        the name of the extension's file type
//     TYPE                        the description of that type
//     TYPE\Shell\Open\Command     what opens it
//     OWNER\shell\VERB            the caption of a verb; the owner is a type, an extension, "Folder" or "*"
//     OWNER\shell\VERB\command    what the verb runs
#pragma once

#include "platform/base/KeyStore.h"

#include <span>
#include <string>

namespace platform {

/// The keys of the data folder.
KeyStore OpenAssociations();

/// Makes the desktop agree with the keys, then saves them. A verb never changes what opens a type.
/// Where a file manager has no menu for all files, the verbs of "*" are offered for the extensions
/// given here, each with its dot.
void PublishAssociations(const KeyStore& keys, std::span<const std::string> inPlaceOfAllFiles);

} // namespace platform

#include "app/logic/ProgramFolder.h"

#include "app/logic/Unicode.h"

#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace app {

std::filesystem::path ProgramFolder(const std::filesystem::path& executable)
{
    if (::faccessat(AT_FDCWD, executable.parent_path().c_str(), W_OK | X_OK, AT_EACCESS) == 0)
        return executable.parent_path();
    return ToPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) / "skalora";
}

} // namespace app

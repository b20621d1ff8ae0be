#include "app/logic/ProgramFolder.h"

#include "app/logic/FileSearch.h"
#include "app/logic/Unicode.h"

#include <QStandardPaths>

namespace app {

std::filesystem::path ProgramFolder(const std::filesystem::path& executable)
{
    if (MayCreateFilesIn(executable.parent_path()))
        return executable.parent_path();
    return ToPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) / "skalora";
}

} // namespace app

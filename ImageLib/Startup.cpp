#include "ImageLib/Startup.h"

#include "ImageLib/core/FormatRegistry.h"
#include "ImageLib/core/Options.h"

#include <utility>

namespace imaging {

void InitImaging()
{
    static bool initialised = false;
    if (std::exchange(initialised, true))
        return;

    // This is the order in which the codecs are asked about a file, and in which they claim option ids.

    RegisterCoreOptions();
}

} // namespace imaging

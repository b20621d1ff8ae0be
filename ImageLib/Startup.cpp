/*
 * Fills the library's process-wide registries in one pass, the file formats first and then a
 * canvas class, the core options and the graphic classes, with a static flag that turns later
 * calls into no-ops.
 */
#include "ImageLib/Startup.h"

#include "ImageLib/codecs/ImagingPcx.h"
#include "ImageLib/codecs/ImagingTarga.h"
#include "ImageLib/codecs/bmp/ImagingBitmap.h"
#include "ImageLib/codecs/dds/ImagingDds.h"
#include "ImageLib/codecs/gif/ImagingGif.h"
#include "ImageLib/codecs/jpeg/ImagingJpeg.h"
#include "ImageLib/codecs/jpeg2000/ImagingJpeg2000.h"
#include "ImageLib/codecs/png/ImagingNetworkGraphics.h"
#include "ImageLib/codecs/portablemaps/ImagingPortableMaps.h"
#include "ImageLib/codecs/psd/ImagingPsd.h"
#include "ImageLib/codecs/tiff/ImagingTiff.h"
#include "ImageLib/codecs/xpm/ImagingXpm.h"
#include "ImageLib/core/FormatRegistry.h"
#include "ImageLib/core/Options.h"
#include "ImageLib/graphics/ImagingCanvases.h"
#include "ImageLib/graphics/ImagingGraphics.h"

#include <utility>

namespace imaging {

void InitImaging()
{
    // The flag is raised before the first registration, so a call made while the registrations run
    // returns at once too. It is a plain bool without a lock.
    static bool initialised = false;
    if (std::exchange(initialised, true))
        return;

    // This is the order in which the codecs are asked about a file, and in which they claim option ids.
    RegisterFormatClass<TBitmapFileFormat>();
    RegisterFormatClass<TJpegFileFormat>();
    RegisterFormatClass<TPNGFileFormat>();
    RegisterFormatClass<TMNGFileFormat>();
    RegisterFormatClass<TJNGFileFormat>();
    RegisterFormatClass<TGIFFileFormat>();
    RegisterFormatClass<TDDSFileFormat>();
    // The Targa test accepts a merely plausible header. Moved up the list, it would be asked
    // before the codecs above it and could claim their files.
    RegisterFormatClass<TTargaFileFormat>();
    RegisterFormatClass<TPBMFileFormat>();
    RegisterFormatClass<TPGMFileFormat>();
    RegisterFormatClass<TPPMFileFormat>();
    RegisterFormatClass<TPAMFileFormat>();
    RegisterFormatClass<TPFMFileFormat>();
    RegisterFormatClass<TJpeg2000FileFormat>();
    RegisterFormatClass<TTiffFileFormat>();
    RegisterFormatClass<TPSDFileFormat>();
    RegisterFormatClass<TPCXFileFormat>();
    RegisterFormatClass<TXPMFileFormat>();

    RegisterCanvas(&CanvasClassOf<TFastARGB32Canvas>);
    RegisterCoreOptions();
    RegisterGraphicClasses();
}

} // namespace imaging

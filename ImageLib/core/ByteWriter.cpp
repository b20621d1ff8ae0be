/*
 * A count short of the request becomes an exception, so callers need no check.
 */
#include "ImageLib/core/ByteWriter.h"

#include "ImageLib/core/ImagingError.h"

namespace imaging {

void ByteWriter::Write(ByteView bytes)
{
    if (io_.Write(handle_, bytes) != bytes.size())
        RaiseImagingError("The image data could not be written in full.");
}

} // namespace imaging

// Between OpenJPEG's images, which have one plane for each component, and ours.
#pragma once

#include "ImageLib/core/ImageData.h"
#include "platform/base/Handle.h"

#include <openjpeg.h>

namespace imaging::jpeg2000 {

using Planes = platform::Handle<opj_image_t, opj_image_destroy>;

/// Scales the samples to the range of their channels, enlarges subsampled components and turns YCC
/// into RGB. Gives false for a precision or a colour space that no pixel format stands for.
bool MergeComponents(const opj_image_t& planes, TImageData& image);

/// The image has channels of 8 or 16 bits, with red above blue.
Planes SplitIntoComponents(const TImageData& image);

} // namespace imaging::jpeg2000

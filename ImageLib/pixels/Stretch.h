// Scales a region of one image into a region of another. Both images have the same ordinary format,
// and the regions lie within them.
#pragma once

#include "ImageLib/core/ImageData.h"
#include "ImageLib/pixels/MappingTable.h"

namespace imaging {

void StretchNearest(const TImageData& source, Region from, TImageData& target, Region to);

/// Filters down the columns and then along the row, for one target row at a time. Alpha is filtered
/// like any other channel. Not for indexed formats.
void StretchResample(const TImageData& source, Region from, TImageData& target, Region to, Kernel kernel,
                     bool wrapEdges);
void StretchResampleWithFilter(const TImageData& source, Region from, TImageData& target, Region to,
                               KernelFunction kernel, float radius, bool wrapEdges);

/// The two passes in their plain form, which defines the result of every faster one. It fills the
/// target from `corner` on.
void PlainResample(const TImageData& source, TImageData& target, Point corner, const TMappingTable& columns,
                   const TMappingTable& rows);

} // namespace imaging

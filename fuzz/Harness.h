// What all fuzz targets share. An input may be refused with any exception; what is accepted must
// then hold up on the rest of its way.
#pragma once

#include "ImageLib/core/ImageData.h"

#include <functional>

namespace fuzz {

/// Each target defines this one.
void TryInput(platform::ByteView input);

/// Ends the process, so that the fuzzer keeps the input.
void Check(bool invariant, const char* expectation);

/// Whether the step ends without an exception.
bool Accepts(const std::function<void()>& step);

/// Converts and resizes a loaded image as a run would. Neither may fail.
imaging::TImageData ConvertedAndResized(const imaging::TImageData& loaded);

} // namespace fuzz

#pragma once

namespace imaging {

/// Registers the codecs and the options. Call it before anything else of the library; further calls
/// do nothing. The library's registries are process-wide and belong to one thread.
void InitImaging();

} // namespace imaging

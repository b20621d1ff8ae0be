#pragma once

#include <memory>

namespace platform {

template <auto Release>
struct Releaser {
    void operator()(auto* handle) const { Release(handle); }
};

/// Owns a handle of a C library, as in `Handle<TIFF, TIFFClose>`.
template <class T, auto Release>
using Handle = std::unique_ptr<T, Releaser<Release>>;

} // namespace platform

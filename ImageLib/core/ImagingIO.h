// Codecs reach files, streams and memory alike through a table of routines and an opaque handle.
// They use the table by way of ByteReader and ByteWriter.
#pragma once

#include "ImageLib/pixels/ImagingTypes.h"
#include "platform/base/Stream.h"

#include <filesystem>
#include <memory>

namespace imaging {

using IOHandle = void*;

enum class SeekOrigin { Start, Current, End };

/// A short read means the end of the data. A failure of the medium is an exception.
struct TIOCallbacks {
    IOHandle (*OpenRead)(void* what);
    IOHandle (*OpenWrite)(void* what);
    void (*Close)(IOHandle);
    bool (*Eof)(IOHandle);
    std::int64_t (*Seek)(IOHandle, std::int64_t offset, SeekOrigin);
    std::int64_t (*Tell)(IOHandle);
    std::size_t (*Read)(IOHandle, ByteSpan buffer);
    std::size_t (*Write)(IOHandle, ByteView bytes);
};

/// A block of memory that never grows.
struct TMemoryIORecord {
    std::uint8_t* Data = nullptr;
    std::int64_t Position = 0;
    std::int64_t Size = 0;
};

/// Opens a `std::filesystem::path`. `OpenWrite` empties an existing file, which is why
/// TImageFileFormat::SaveToFile writes to the stream of a FileReplacement instead.
extern const TIOCallbacks FileIOTable;
/// The handle is a `platform::Stream*`, which stays open.
extern const TIOCallbacks StreamIOTable;
/// The handle is a `TMemoryIORecord*`.
extern const TIOCallbacks MemoryIOTable;

void SelectFileIO();
void SelectStreamIO();
/// The table that the running detection, load or save has selected.
TIOCallbacks GetCurrentIO();

std::int64_t GetInputSize(const TIOCallbacks& io, IOHandle handle);

using InputHandle = std::unique_ptr<void, void (*)(IOHandle)>;

/// Select the table that fits, and open a handle for reading.
InputHandle OpenInput(std::filesystem::path path);
InputHandle OpenInput(platform::Stream& stream);

} // namespace imaging

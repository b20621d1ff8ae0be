/*
 * Binds files, streams and memory blocks to one table of function pointers, so that a caller needs
 * just a table and an opaque handle. Files and streams share a template that differs in how a
 * handle becomes a Stream; memory has its own routines over a position and a size. OpenInput picks
 * the table that suits its argument, records it in `currentIO` for GetCurrentIO, and returns a
 * handle that closes itself through the same table. That record is one global for the whole
 * process and stays as it is after the handle is closed.
 */
#include "ImageLib/core/ImagingIO.h"

#include "ImageLib/core/BufferedStream.h"
#include "platform/base/FileStream.h"

#include <algorithm>
#include <memory>

namespace imaging {
namespace {

using platform::FileStream;
using platform::Stream;

// Turns an offset into an absolute position: with a size of 100, an offset of -4 from End gives
// 96. The empty result stands for an origin outside the enum. The range is not checked here, so a
// position before the start or past the end can come out.
std::optional<std::int64_t> Destination(std::int64_t offset, SeekOrigin origin, std::int64_t position,
                                        std::int64_t size)
{
    switch (origin) {
    case SeekOrigin::Start:
        return offset;
    case SeekOrigin::Current:
        return CheckedSum<std::int64_t>(position, offset);
    case SeekOrigin::End:
        return CheckedSum<std::int64_t>(size, offset);
    }
    return std::nullopt;
}

IOHandle OpenAsItIs(void* what)
{
    return what;
}

void LeaveOpen(IOHandle /*handle*/) {}

struct OpenFile {
    OpenFile(const std::filesystem::path& path, FileStream::Mode mode)
        : File(path, mode), IsWritable(mode != FileStream::Mode::Read)
    {
    }

    FileStream File;
    // Holds a reference to File, so it must be declared after it: members are built in this order
    // and destroyed in reverse.
    TBufferedStream Buffered{File};
    bool IsWritable;
};

template <FileStream::Mode Mode>
IOHandle OpenFileFor(void* path)
{
    return std::make_unique<OpenFile>(*static_cast<const std::filesystem::path*>(path), Mode).release();
}

void CloseFile(IOHandle handle)
{
    // Takes ownership back from the handle that OpenFileFor released, so the object is freed even
    // if a call below throws.
    const std::unique_ptr<OpenFile> open(static_cast<OpenFile*>(handle));
    if (open->IsWritable) {
        // The buffered bytes must reach File before it is closed.
        open->Buffered.Flush();
        open->File.Close();
    }
}

Stream& StreamOfFile(IOHandle handle)
{
    return static_cast<OpenFile*>(handle)->Buffered;
}

Stream& StreamItself(IOHandle handle)
{
    return *static_cast<Stream*>(handle);
}

// `StreamOf` is a template argument because the lambdas must capture nothing to turn into plain
// function pointers.
template <Stream& (*StreamOf)(IOHandle)>
constexpr TIOCallbacks TableOverStream(IOHandle (*openRead)(void*), IOHandle (*openWrite)(void*),
                                       void (*close)(IOHandle))
{
    const auto eof = [](IOHandle handle) { return StreamOf(handle).Position() == StreamOf(handle).Size(); };
    const auto seek = [](IOHandle handle, std::int64_t offset, SeekOrigin origin) {
        Stream& stream = StreamOf(handle);
        const auto position = Destination(offset, origin, stream.Position(), stream.Size());
        if (!position)
            throw std::runtime_error("TBufferedStream.Seek: invalid origin");
        stream.SetPosition(*position);
        return *position;
    };
    const auto tell = [](IOHandle handle) { return StreamOf(handle).Position(); };
    const auto read = [](IOHandle handle, ByteSpan buffer) { return StreamOf(handle).Read(buffer); };
    const auto write = [](IOHandle handle, ByteView bytes) {
        StreamOf(handle).Write(bytes);
        return bytes.size();
    };
    return {openRead, openWrite, close, eof, seek, tell, read, write};
}

TMemoryIORecord& BlockOf(IOHandle handle)
{
    return *static_cast<TMemoryIORecord*>(handle);
}

/// Steps over as many of the bytes as the block still has, and gives them.
ByteSpan Advance(TMemoryIORecord& block, std::size_t wanted)
{
    // Must come before the subtraction below, whose result is made unsigned: a position past the
    // end would turn into a huge count.
    if (block.Position < 0 || block.Position >= block.Size)
        return {};
    // With Position 6, Size 10 and 8 bytes wanted, this gives 4 bytes and leaves Position at 10.
    const ByteSpan bytes(block.Data + block.Position,
                         std::min<std::size_t>(wanted, block.Size - block.Position));
    block.Position += std::ssize(bytes);
    return bytes;
}

constexpr TIOCallbacks TableOverMemory()
{
    const auto eof = [](IOHandle handle) { return BlockOf(handle).Position == BlockOf(handle).Size; };
    const auto seek = [](IOHandle handle, std::int64_t offset, SeekOrigin origin) {
        TMemoryIORecord& block = BlockOf(handle);
        // An unknown origin leaves the position where it was, while the stream tables throw.
        return block.Position =
                   Destination(offset, origin, block.Position, block.Size).value_or(block.Position);
    };
    const auto tell = [](IOHandle handle) { return BlockOf(handle).Position; };
    const auto read = [](IOHandle handle, ByteSpan buffer) {
        const ByteView bytes = Advance(BlockOf(handle), buffer.size());
        std::ranges::copy(bytes, buffer.begin());
        return bytes.size();
    };
    const auto write = [](IOHandle handle, ByteView bytes) {
        // Bytes that no longer fit are dropped, and the smaller count returned tells the caller
        // so.
        const ByteSpan room = Advance(BlockOf(handle), bytes.size());
        std::ranges::copy(bytes.first(room.size()), room.begin());
        return room.size();
    };
    return {OpenAsItIs, OpenAsItIs, LeaveOpen, eof, seek, tell, read, write};
}

const TIOCallbacks* currentIO = &StreamIOTable;

} // namespace

constinit const TIOCallbacks FileIOTable = TableOverStream<StreamOfFile>(
    OpenFileFor<FileStream::Mode::Read>, OpenFileFor<FileStream::Mode::Create>, CloseFile);
constinit const TIOCallbacks StreamIOTable = TableOverStream<StreamItself>(OpenAsItIs, OpenAsItIs, LeaveOpen);
constinit const TIOCallbacks MemoryIOTable = TableOverMemory();

void SelectFileIO()
{
    currentIO = &FileIOTable;
}

void SelectStreamIO()
{
    currentIO = &StreamIOTable;
}

TIOCallbacks GetCurrentIO()
{
    return *currentIO;
}

std::int64_t GetInputSize(const TIOCallbacks& io, IOHandle handle)
{
    const std::int64_t position = io.Tell(handle);
    const std::int64_t size = io.Seek(handle, 0, SeekOrigin::End);
    // Measuring moved the handle to its end, so the former position is put back.
    io.Seek(handle, position, SeekOrigin::Start);
    return size;
}

InputHandle OpenInput(std::filesystem::path path)
{
    SelectFileIO();
    // The handle is not the path but the OpenFile made from it, so the parameter may end with this
    // call.
    return {FileIOTable.OpenRead(&path), FileIOTable.Close};
}

InputHandle OpenInput(Stream& stream)
{
    SelectStreamIO();
    return {StreamIOTable.OpenRead(&stream), StreamIOTable.Close};
}

} // namespace imaging

/*
 * Takes PNG, MNG and JNG files apart into frames of raw chunk data and puts such frames together
 * again; the pixels stay compressed throughout. ReadChunks runs a TNGFileLoader once: it reads the
 * signature, for an MNG the size of the canvas, and then chunk after chunk until the end chunk or
 * the end of the input. Data goes to the latest frame, and what the frames of an MNG share is kept
 * aside until one asks for it. WriteChunks writes each field of a frame as a single chunk.
 */
#include "ImageLib/codecs/png/Chunks.h"

#include "ImageLib/core/ImagingError.h"
#include "ImageLib/core/ImagingUtility.h"

#include <string>

namespace imaging {
namespace {

using platform::AsBytes;
using platform::AsText;

constexpr int FieldSize = 4; ///< Of a chunk's length, its type and its checksum.

// The fields of the frame headers that follow the width and the height.
constexpr std::array PngFields{&PngHeader::BitDepth, &PngHeader::ColorType, &PngHeader::Compression,
                               &PngHeader::Filter, &PngHeader::Interlacing};
// Here as above, the order is that of the bytes in the chunk, for reading and writing alike.
constexpr std::array JngFields{&JngHeader::ColorType,        &JngHeader::SampleDepth,
                               &JngHeader::Compression,      &JngHeader::Interlacing,
                               &JngHeader::AlphaSampleDepth, &JngHeader::AlphaCompression,
                               &JngHeader::AlphaFilter,      &JngHeader::AlphaInterlacing};

template <class Header, std::size_t Count>
Header ParseHeader(ByteView data, const std::array<std::uint8_t Header::*, Count>& fields)
{
    MemoryReader in(data);
    // Braces evaluate their initializers from left to right, so the width is read first.
    Header header{.Width = CheckedCast<int>(in.U32BE()), .Height = CheckedCast<int>(in.U32BE())};
    for (const auto field : fields)
        header.*field = in.U8();
    return header;
}

template <class Header, std::size_t Count>
Bytes HeaderData(const Header& header, const std::array<std::uint8_t Header::*, Count>& fields)
{
    platform::MemoryStream data;
    ByteWriter out(data);
    out.U32BE(header.Width);
    out.U32BE(header.Height);
    for (const auto field : fields)
        out.U8(header.*field);
    return data.TakeData();
}

class TNGFileLoader {
public:
    explicit TNGFileLoader(ByteReader& in) : in_(in) {}

    ChunkFile Read()
    {
        ReadSignature();
        if (file_.Kind == FileKind::Mng && NextChunk())
            ReadCanvas();
        while (NextChunk()) {
            TakeChunk();
            // In an MNG, IEND closes just one frame and MEND closes the file. Input that stops
            // between chunks without either is no error here.
            if (type_ == "MEND" || (type_ == "IEND" && file_.Kind != FileKind::Mng))
                break;
        }
        return std::move(file_);
    }

private:
    void ReadSignature()
    {
        for (const FileKind kind : {FileKind::Png, FileKind::Mng, FileKind::Jng})
            if (in_.StartsWith(SignatureOf(kind)))
                file_.Kind = kind;
        in_.Skip(std::ssize(SignatureOf(file_.Kind)));
    }

    bool NextChunk()
    {
        // Fewer than 8 bytes cannot hold a length and a type, and count as the end. After an
        // answer of true, the data and the checksum have to be consumed exactly once, or the next
        // call would start in the middle of a chunk.
        if (in_.Remaining() < 2 * FieldSize)
            return false;
        length_ = in_.U32BE();
        type_ = AsText(in_.ReadBytes(FieldSize));
        return true;
    }

    void AppendData(Bytes& data)
    {
        // Tested before the buffer grows, so that a wrong length cannot ask for up to 4 GiB.
        if (length_ > in_.Remaining())
            RaiseImagingError("Error when reading {} chunk data. File may be corrupted.", type_);
        data.resize(data.size() + length_);
        // A frame may have its data in several chunks: 100 bytes after 8192 make 8292, and the
        // read fills the last 100.
        in_.Read(ByteSpan(data).last(length_));
        in_.Skip(FieldSize);
    }

    Bytes Data()
    {
        Bytes data;
        AppendData(data);
        return data;
    }

    void ReadCanvas()
    {
        Bytes data = Data();
        // Just the first two fields are used, and a shorter chunk is extended so that both reads
        // find their bytes.
        data.resize(2 * FieldSize);
        MemoryReader fields(data);
        file_.FrameWidth = CheckedCast<int>(fields.U32BE());
        file_.FrameHeight = CheckedCast<int>(fields.U32BE());
    }

    TFrameInfo& GetLastFrame()
    {
        if (file_.Frames.empty())
            RaiseImagingError("The {} chunk comes before any frame.", type_);
        return file_.Frames.back();
    }

    // Only the first frame of a PNG reserves: in an MNG, each frame would claim room for the whole
    // rest of the file.
    void AddFrameInfo(TFrameInfo frame)
    {
        // Growing step by step, the data would for a moment be held twice.
        if (file_.Kind == FileKind::Png && file_.Frames.empty())
            frame.IDAT.reserve(in_.Remaining());
        file_.Frames.push_back(std::move(frame));
        withinFrame_ = true;
    }

    /// The first such chunk of a frame counts. An MNG may give one outside its frames, which a frame
    /// then asks for with an empty one.
    void TakeShareable(Bytes TFrameInfo::*field)
    {
        // No use of a palette, a transparency or a background reaches further.
        constexpr std::size_t LongestUseful = 256 * 3;
        // Read even if the result is dropped, to get past the chunk. Outside a frame, a later
        // chunk replaces an earlier one.
        Bytes data = Data();
        data.resize(std::min(data.size(), LongestUseful));
        if (!withinFrame_)
            global_.*field = std::move(data);
        else if (Bytes& own = GetLastFrame().*field; own.empty())
            own = data.empty() ? global_.*field : data;
    }

    /// The first of a frame counts. Unlike the chunks that the pixels need, one that is cut short
    /// or out of place is passed over.
    void TakeColorProfile()
    {
        // withinFrame_ comes first, since GetLastFrame raises an error when there is no frame. The
        // test of the length keeps Data from raising one.
        if (withinFrame_ && GetLastFrame().ColorProfile.empty() && length_ <= in_.Remaining())
            GetLastFrame().ColorProfile = Data();
        else
            in_.Skip(length_ + FieldSize);
    }

    // Each branch has to use up the chunk along with its checksum. A type that is not listed is
    // skipped without an error.
    void TakeChunk()
    {
        if (type_ == "IHDR")
            AddFrameInfo({.IHDR = ParseHeader(Data(), PngFields)});
        else if (type_ == "JHDR")
            AddFrameInfo({.IsJng = true, .JHDR = ParseHeader(Data(), JngFields)});
        else if (type_ == "IDAT")
            AppendData(GetLastFrame().IDAT);
        else if (type_ == "JDAT")
            AppendData(GetLastFrame().JDAT);
        else if (type_ == "JDAA")
            AppendData(GetLastFrame().JDAA);
        else if (type_ == "PLTE")
            TakeShareable(&TFrameInfo::Palette);
        else if (type_ == "tRNS")
            TakeShareable(&TFrameInfo::Transparency);
        else if (type_ == "bKGD")
            TakeShareable(&TFrameInfo::Background);
        else if (type_ == "iCCP")
            TakeColorProfile();
        else
            in_.Skip(length_ + FieldSize);
        // From here to the next frame header, shareable chunks go to global_.
        withinFrame_ &= type_ != "IEND";
    }

    ByteReader& in_;
    ChunkFile file_;
    // Holds only the shareable chunks found outside frames, and never becomes a frame itself.
    TFrameInfo global_;
    bool withinFrame_ = false;
    std::string type_;
    std::int64_t length_ = 0;
};

std::uint32_t ChunkCRC(std::string_view type, ByteView data)
{
    // The CRC of a PNG chunk starts with all bits set and is inverted at the end. It covers the
    // type and the data, but not the length.
    std::uint32_t crc = ~0u;
    CalcCrc32(crc, AsBytes(type));
    CalcCrc32(crc, data);
    return ~crc;
}

void WriteChunk(ByteWriter& out, std::string_view type, ByteView data = {})
{
    out.I32BE(std::ssize(data));
    out.WriteText(type);
    out.Write(data);
    out.U32BE(ChunkCRC(type, data));
}

void WriteCanvas(ByteWriter& out, const ChunkFile& file)
{
    constexpr int Unspecified = 0;
    /// Simple features, transparency and JNG frames may occur; no frame is stored for later use.
    constexpr int SimplicityProfile = 473;

    platform::MemoryStream data;
    ByteWriter fields(data);
    fields.U32BE(file.FrameWidth);
    fields.U32BE(file.FrameHeight);
    fields.U32BE(Unspecified); // ticks per second
    fields.U32BE(Unspecified); // layers
    fields.U32BE(std::ssize(file.Frames));
    fields.U32BE(Unspecified); // play time
    fields.U32BE(SimplicityProfile);
    WriteChunk(out, "MHDR", data.Data());
}

void WriteFrame(ByteWriter& out, const TFrameInfo& frame)
{
    if (frame.IsJng)
        WriteChunk(out, "JHDR", HeaderData(frame.JHDR, JngFields));
    else
        WriteChunk(out, "IHDR", HeaderData(frame.IHDR, PngFields));

    // PNG wants the profile before the palette, the palette before the transparency, and all of
    // them before the pixel data. An empty field stands for a chunk that is absent.
    const std::pair<std::string_view, ByteView> chunks[] = {
        {"iCCP", frame.ColorProfile}, {"PLTE", frame.Palette}, {"tRNS", frame.Transparency},
        {"JDAT", frame.JDAT},         {"JDAA", frame.JDAA},    {"IDAT", frame.IDAT}};
    for (const auto& [type, data] : chunks)
        if (!data.empty())
            WriteChunk(out, type, data);
    WriteChunk(out, "IEND");
}

} // namespace

std::string_view SignatureOf(FileKind kind)
{
    constexpr std::array Signatures{"\x89PNG\r\n\x1A\n", "\x8AMNG\r\n\x1A\n", "\x8BJNG\r\n\x1A\n"};
    // The order has to match the values of FileKind. No signature holds a zero byte, so the view
    // made from the pointer has all 8 bytes.
    return Signatures.at(static_cast<std::size_t>(kind));
}

ChunkFile ReadChunks(ByteReader& in)
{
    return TNGFileLoader(in).Read();
}

void WriteChunks(ByteWriter& out, const ChunkFile& file)
{
    out.WriteText(SignatureOf(file.Kind));
    if (file.Kind == FileKind::Mng)
        WriteCanvas(out, file);
    for (const TFrameInfo& frame : file.Frames)
        WriteFrame(out, frame);
    if (file.Kind == FileKind::Mng)
        WriteChunk(out, "MEND");
}

} // namespace imaging

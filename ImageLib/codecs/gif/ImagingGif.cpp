/*
 * Reads GIF files into images and writes images as GIF frames. A load goes through the file twice:
 * CanvasOf finds the size that covers the frames and moves the reader back, then LoadImages
 * decodes them and, with LoadAnimated set, lets GifAnimation compose what is shown. Both passes go
 * through ForEachFrame and so meet the frames in the same order. Saving writes a screen without a
 * palette, then each image as an Index8 frame with a palette of its own.
 */
#include "ImageLib/codecs/gif/ImagingGif.h"

#include "ImageLib/codecs/gif/GifAnimation.h"
#include "ImageLib/codecs/gif/Lzw.h"
#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/ByteWriter.h"
#include "ImageLib/core/Imaging.h"
#include "ImageLib/pixels/Palettes.h"

namespace imaging {
namespace {

using Palette = std::vector<TColor32Rec>;

// Six bytes of signature, four for width and height, then flags, background index and aspect
// ratio: 6 + 4 + 3.
constexpr std::size_t HeaderSize = 13;
constexpr int DescriptorSize = 9;
constexpr std::size_t PaletteSize = 256;
constexpr std::size_t LongestSubBlock = 255;

enum Block : std::uint8_t { Extension = '!', ImageSeparator = ',', Trailer = ';' };
constexpr std::uint8_t GraphicControl = 0xF9;

// The flags of the screen and of a frame.
constexpr std::uint8_t HasColorTable = 0x80;
constexpr std::uint8_t Interlaced = 0x40;
constexpr std::uint8_t FullColorResolution = 0x70;
constexpr std::uint8_t TableSizeBits = 0x07;

struct Screen {
    int Width = 0;
    int Height = 0;
    std::uint8_t BackgroundIndex = 0;
    Palette Colors;
};

/// A frame whose pixels are still coded.
struct StoredFrame {
    FramePlacement Placement;
    bool IsInterlaced = false;
    Palette Colors;
    int CodeSize = 0;
    Bytes Codes;
};

// The three lowest bits choose a power of two: 0 means 2 entries and 7 means 256.
std::size_t TableLength(std::uint8_t flags)
{
    return 2u << (flags & TableSizeBits);
}

// The palette has 256 entries however few the file gives, so no index byte can point past its end.
Palette ReadColorTable(ByteReader& in, std::uint8_t flags)
{
    Palette palette(PaletteSize);
    for (TColor32Rec& entry : std::span(palette).first(TableLength(flags))) {
        std::array<std::uint8_t, 3> rgb;
        in.ReadOrZero(rgb);
        entry = {rgb[2], rgb[1], rgb[0], Opaque};
    }
    return palette;
}

Screen ReadScreen(ByteReader& in)
{
    in.Skip(std::ssize(std::string_view("GIF89a")));
    // Initialisers in braces run from left to right, so the width is read before the height.
    Screen screen{.Width = in.U16LE(), .Height = in.U16LE()};
    const std::uint8_t flags = in.U8();
    screen.BackgroundIndex = in.U8();
    in.U8(); // aspect ratio
    if (flags & HasColorTable) {
        screen.Colors = ReadColorTable(in, flags);
    } else {
        screen.Colors.resize(PaletteSize);
        FillCustomPalette(std::span(screen.Colors).first(TableLength(flags)), 3, 3, 2, Opaque);
    }
    return screen;
}

// The end of the file reads as the trailer, which stops the search for a frame. Taken as a code
// size it is 59, which DecodeLZW rejects.
std::uint8_t ReadGIFByte(ByteReader& in)
{
    return in.AtEnd() ? std::uint8_t{Trailer} : in.U8();
}

// A block is a length byte and that many bytes, and a length of 0 ends the data: 600 bytes come as
// 255, 255, 90 and 0. Where the file ends inside a block, the bytes that are there are kept.
Bytes ReadSubBlocks(ByteReader& in)
{
    Bytes data;
    std::array<std::uint8_t, LongestSubBlock> block;
    for (std::size_t size = 0; !in.AtEnd() && (size = in.U8()) > 0;)
        platform::Append(data, {block.data(), in.ReadAtMost({block.data(), size})});
    return data;
}

/// Of all extensions, only the graphic control bears on the pixels.
void ReadExtension(ByteReader& in, FramePlacement& next)
{
    const std::uint8_t label = ReadGIFByte(in);
    const Bytes data = ReadSubBlocks(in);
    if (label != GraphicControl || data.size() < 4)
        return;
    // With a first byte of 9, binary 1001, the disposal is 9 >> 2 = 2, RestoreBackground, and the
    // lowest bit says that data[3] is the transparent index.
    next.Disposal = DisposalMethod{static_cast<std::uint8_t>(data[0] >> 2 & 7)};
    next.TransparentIndex = data[0] & 1 ? std::optional(data[3]) : std::nullopt;
}

/// Nothing at the end of the file, and for a frame off the screen, which is taken for garbage.
std::optional<StoredFrame> ReadGIFFrame(ByteReader& in, const Screen& screen)
{
    StoredFrame frame;
    for (std::uint8_t block = 0; block != ImageSeparator;) {
        block = ReadGIFByte(in);
        if (block == Trailer)
            return std::nullopt;
        if (block == Extension)
            ReadExtension(in, frame.Placement);
    }
    if (in.Remaining() < DescriptorSize)
        return std::nullopt;

    Region& area = frame.Placement.Area;
    area = {in.U16LE(), in.U16LE(), in.U16LE(), in.U16LE()};
    area.Width = area.Width ? area.Width : screen.Width;
    area.Height = area.Height ? area.Height : screen.Height;
    // On a screen 100 wide, an X of 101 still passes, while 102 ends the reading of frames.
    if (area.X > screen.Width + 1 || area.Y > screen.Height + 1)
        return std::nullopt;

    const std::uint8_t flags = in.U8();
    frame.IsInterlaced = flags & Interlaced;
    // The screen's palette is copied, because the next step clears an alpha that other frames may
    // need.
    frame.Colors = flags & HasColorTable ? ReadColorTable(in, flags) : screen.Colors;
    if (const auto transparent = frame.Placement.TransparentIndex)
        frame.Colors[*transparent].A = 0;
    frame.CodeSize = ReadGIFByte(in);
    frame.Codes = ReadSubBlocks(in);
    return frame;
}

// The visitor returns false to stop after the frame it was given.
template <class Visit>
void ForEachFrame(ByteReader& in, const Screen& screen, Visit goOnAfter)
{
    // Stray bytes are passed over before a frame, but after one they end the file.
    while (const auto frame = ReadGIFFrame(in, screen))
        if (!goOnAfter(*frame) || !(in.StartsWith("!") || in.StartsWith(",") || in.StartsWith(";")))
            break;
}

/// The screen grows to cover every frame, so the first picture's size depends on the last frame.
Region CanvasOf(ByteReader& in, const Screen& screen)
{
    const std::int64_t start = in.Position();
    Region canvas{0, 0, screen.Width, screen.Height};
    // A screen 100 wide with a frame 40 wide at X = 80 gives a canvas 120 wide. No pixels are
    // decoded in this pass.
    ForEachFrame(in, screen, [&](const StoredFrame& frame) {
        const Region area = frame.Placement.Area;
        canvas.Width = std::max(canvas.Width, area.X + area.Width);
        canvas.Height = std::max(canvas.Height, area.Y + area.Height);
        return true;
    });
    // LoadImages reads the same frames again from here.
    in.SeekTo(start);
    return canvas;
}

TImageData Deinterlaced(const TImageData& stored)
{
    TImageData image;
    NewImage(stored.Width, stored.Height, stored.Format, image, PixelBuffer::Content::Undefined);
    int storedRow = 0;
    // The rows are stored in four passes. In an image of eight rows, the stored ones belong at 0,
    // then 4, then 2 and 6, then 1, 3, 5 and 7.
    for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = first; y < image.Height; y += step)
            std::ranges::copy(stored.Row(storedRow++), image.Row(y).begin());
    return image;
}

/// A frame that is damaged, or of which not one pixel is there, is left out of the file.
bool Decode(const StoredFrame& frame, TImageData& image)
{
    if (!NewImage(frame.Placement.Area.Width, frame.Placement.Area.Height, TImageFormat::Index8, image))
        return false;
    try {
        if (DecodeLZW(frame.Codes, frame.CodeSize, image.Bits) == 0)
            return false;
    } catch (const EImagingError&) {
        return false;
    }
    if (frame.IsInterlaced)
        image = Deinterlaced(image);
    // This comes last, since Deinterlaced replaces the image by one that lacks the palette.
    image.Palette = frame.Colors;
    return true;
}

// The two maxima are independent: images of 100 by 50 and 60 by 80 need a screen of 100 by 80.
// There must be at least one image. The flags announce no colour table, as WriteFrame gives one
// with each frame.
void WriteScreen(ByteWriter& out, ImageSpan images)
{
    out.WriteText("GIF89a");
    out.U16LE(std::ranges::max_element(images, {}, &TImageData::Width)->Width);
    out.U16LE(std::ranges::max_element(images, {}, &TImageData::Height)->Height);
    out.U8(FullColorResolution);
    out.U8(0); // background index
    out.U8(0); // aspect ratio
}

// 256 bytes become blocks of 255 and 1. Empty data leaves only the closing 0.
void WriteSubBlocks(ByteWriter& out, ByteView data)
{
    for (std::size_t at = 0; at < data.size(); at += LongestSubBlock) {
        const ByteView block = data.subspan(at, std::min(LongestSubBlock, data.size() - at));
        out.U8(std::ssize(block));
        out.Write(block);
    }
    out.U8(0);
}

void WriteFrame(ByteWriter& out, const TImageData& image)
{
    constexpr std::uint8_t DelayInHundredths = 65;
    out.U8(Extension);
    out.U8(GraphicControl);
    // The four bytes are the flags, the low and high byte of the delay, and the transparent index,
    // which flags of 0 leave unused.
    WriteSubBlocks(out, Bytes{0, DelayInHundredths, 0, 0});

    out.U8(ImageSeparator);
    for (const int field : {0, 0, image.Width, image.Height})
        out.U16LE(field);
    // The size bits announce 2 << 7 = 256 entries, so exactly that many must follow.
    out.U8(HasColorTable | TableSizeBits);
    for (const TColor32Rec entry : std::span(image.Palette).first(PaletteSize))
        out.Write(std::array{entry.R, entry.G, entry.B});
    out.U8(EncodedCodeSize);
    WriteSubBlocks(out, EncodeLZW(image.Bits));
}

} // namespace

TGIFFileFormat::TGIFFileFormat()
    : TImageFileFormat({.Name = "Graphics Interchange Format",
                        .Masks = "*.gif",
                        .CanLoad = true,
                        .CanSave = true,
                        .IsMultiImage = true,
                        .SupportedFormats = {TImageFormat::Index8},
                        // The screen and every frame give their sides in 16 bits.
                        .LargestSide = std::numeric_limits<std::uint16_t>::max()})
{
    RegisterOption(OptionGifLoadAnimated, &LoadAnimated);
}

bool TGIFFileFormat::TestFormat(IOHandle handle) const
{
    const Bytes start = PeekInput(handle, HeaderSize);
    const std::string_view text = platform::AsText(start);
    return start.size() == HeaderSize && (text.starts_with("GIF87a") || text.starts_with("GIF89a"));
}

bool TGIFFileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst)
{
    ByteReader in(GetCurrentIO(), handle);
    const Screen screen = ReadScreen(in);
    GifAnimation animation(CanvasOf(in, screen), screen.BackgroundIndex);
    ForEachFrame(in, screen, [&](const StoredFrame& frame) {
        TImageData& image = images.emplace_back();
        if (!Decode(frame, image))
            images.pop_back();
        else if (LoadAnimated)
            image = animation.ComposeGIFFrame(std::move(image), frame.Placement,
                                              images.size() > 1 ? &images.end()[-2] : nullptr);
        // A first frame that could not be decoded leaves the list empty, so the search goes on
        // even with onlyFirst.
        return !onlyFirst || images.empty();
    });
    return true;
}

bool TGIFFileFormat::SaveImages(IOHandle handle, ImageSpan images, int /*index*/)
{
    ByteWriter out(GetCurrentIO(), handle);
    WriteScreen(out, ImagesToSave(images));
    for (const TImageData& each : ImagesToSave(images)) {
        const CompatibleImage image = MakeCompatible(each);
        if (!image)
            return false;
        WriteFrame(out, *image);
    }
    out.U8(Trailer);
    return true;
}

void TGIFFileFormat::ConvertToSupported(TImageData& image, const TImageFormatInfo& /*info*/) const
{
    ConvertImage(image, TImageFormat::Index8);
}

} // namespace imaging

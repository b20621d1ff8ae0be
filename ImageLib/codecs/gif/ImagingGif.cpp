#include "ImageLib/codecs/gif/ImagingGif.h"

#include "ImageLib/codecs/gif/Lzw.h"
#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/ByteWriter.h"
#include "ImageLib/core/Imaging.h"
#include "ImageLib/pixels/Palettes.h"

namespace imaging {
namespace {

constexpr int HeaderSize = 13;
constexpr int DescriptorSize = 9;
constexpr std::size_t LargestSubBlock = 255;
constexpr std::uint8_t GraphicControlLabel = 0xF9;
constexpr std::uint8_t HasColorTable = 0x80;
constexpr std::uint8_t EightBitResolution = 0x70;
constexpr std::uint8_t Interlaced = 0x40;
constexpr std::uint8_t TableSizeBits = 0x07;
/// Shows a frame for 0.65 seconds, without transparency.
constexpr std::array<std::uint8_t, 6> SavedGraphicControl{4, 0, 65, 0, 0, 0};

enum Block : std::uint8_t { Extension = '!', ImageSeparator = ',', Trailer = ';' };
enum class Disposal { Unspecified, Keep, RestoreBackground, RestorePrevious };

using Palette = std::array<TColor32Rec, 256>;

struct Screen {
    int Width = 0;
    int Height = 0;
    std::uint8_t BackgroundIndex = 0;
    Palette Colors{};
};

struct GraphicControl {
    Disposal Method = Disposal::Unspecified;
    std::optional<std::uint8_t> TransparentIndex;
};

struct Frame {
    Region Place;
    GraphicControl Control;
    TImageData Image;
};

std::uint8_t ReadGIFByte(ByteReader& in, std::uint8_t atEnd = Trailer)
{
    std::uint8_t byte = 0;
    return in.ReadAtMost({&byte, 1}) == 1 ? byte : atEnd;
}

Bytes ReadSubBlocks(ByteReader& in)
{
    Bytes data;
    std::array<std::uint8_t, LargestSubBlock> block;
    while (const std::uint8_t size = ReadGIFByte(in, 0))
        platform::Append(data, ByteView(block).first(in.ReadAtMost(ByteSpan(block).first(size))));
    return data;
}

std::size_t TableSize(std::uint8_t flags)
{
    return std::size_t{2} << (flags & TableSizeBits);
}

Palette ReadColorTable(ByteReader& in, std::uint8_t flags)
{
    Bytes bytes(3 * TableSize(flags));
    in.ReadAtMost(bytes);
    Palette palette{};
    for (std::size_t i = 0; i < TableSize(flags); ++i)
        palette[i] = {bytes[3 * i + 2], bytes[3 * i + 1], bytes[3 * i], Opaque};
    return palette;
}

Screen ReadScreen(ByteReader& in)
{
    in.Skip(6); // signature and version
    Screen screen{.Width = in.U16LE(), .Height = in.U16LE()};
    const std::uint8_t flags = in.U8();
    screen.BackgroundIndex = in.U8();
    in.Skip(1); // aspect ratio
    if (flags & HasColorTable)
        screen.Colors = ReadColorTable(in, flags);
    else
        FillCustomPalette(PaletteSpan(screen.Colors).first(TableSize(flags)), 3, 3, 2, Opaque);
    return screen;
}

void ReadGIFExtension(ByteReader& in, GraphicControl& control)
{
    const std::uint8_t label = ReadGIFByte(in);
    const Bytes data = ReadSubBlocks(in);
    if (label == GraphicControlLabel && data.size() >= 4)
        control = {Disposal{data[0] >> 2 & 7}, data[0] & 1 ? std::optional(data[3]) : std::nullopt};
}

void Deinterlace(TImageData& image)
{
    constexpr std::array<std::pair<int, int>, 4> Passes{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
    TImageData stored;
    CloneImage(image, stored);
    int line = 0;
    for (const auto& [first, step] : Passes)
        for (int y = first; y < image.Height; y += step)
            std::ranges::copy(stored.Row(line++), image.Row(y).begin());
}

/// Gives nothing for a frame that lies off the screen or cannot be decoded.
std::optional<Frame> ReadGIFFrame(ByteReader& in, const Screen& screen, GraphicControl control)
{
    Frame frame{.Place = {in.U16LE(), in.U16LE(), in.U16LE(), in.U16LE()}, .Control = control};
    Region& place = frame.Place;
    const std::uint8_t flags = in.U8();
    const Palette palette = flags & HasColorTable ? ReadColorTable(in, flags) : screen.Colors;
    const int minimumCodeSize = ReadGIFByte(in);
    const Bytes codes = ReadSubBlocks(in);

    // A frame wider than the screen keeps its width: any other would shear its rows.
    if (place.Width == 0)
        place.Width = screen.Width;
    if (place.Height == 0 || (place.Height > screen.Height && !(flags & Interlaced)))
        place.Height = screen.Height;
    if (place.X > screen.Width + 1 || place.Y > screen.Height + 1 ||
        !NewImage(place.Width, place.Height, TImageFormat::Index8, frame.Image) ||
        gif::DecodeLZW(codes, minimumCodeSize, frame.Image.Bits).value_or(0) == 0)
        return std::nullopt;

    if (flags & Interlaced)
        Deinterlace(frame.Image);
    frame.Image.Palette.assign(palette.begin(), palette.end());
    if (control.TransparentIndex)
        frame.Image.Palette[*control.TransparentIndex].A = 0;
    return frame;
}

std::vector<Frame> ReadFrames(ByteReader& in, const Screen& screen, bool onlyFirst)
{
    std::vector<Frame> frames;
    GraphicControl control;
    for (std::uint8_t block = ReadGIFByte(in); block != Trailer; block = ReadGIFByte(in)) {
        if (block == Extension) {
            ReadGIFExtension(in, control);
        } else if (block == ImageSeparator && in.Remaining() >= DescriptorSize) {
            if (!onlyFirst || frames.empty()) {
                if (auto frame = ReadGIFFrame(in, screen, std::exchange(control, {})))
                    frames.push_back(std::move(*frame));
            } else {
                break;
            }
        } else if (!frames.empty()) {
            break;
        }
    }
    return frames;
}

void DrawGIFFrame(const Frame& frame, TImageData& picture)
{
    for (int y = 0; y < frame.Place.Height; ++y) {
        std::uint8_t* target = picture.Pixel(frame.Place.X, frame.Place.Y + y);
        for (const std::uint8_t index : frame.Image.Row(y)) {
            if (const TColor32Rec color = frame.Image.Palette[index]; color.A != 0)
                platform::Store(target, color);
            target += sizeof(TColor32Rec);
        }
    }
}

/// The colour of `frame`'s transparent entry, or else the background as `shown` sees it.
TColor32Rec FillColor(const Screen& screen, const Frame& frame, const Frame& shown)
{
    const auto& transparent = frame.Control.TransparentIndex;
    return transparent ? frame.Image.Palette[*transparent] : shown.Image.Palette[screen.BackgroundIndex];
}

void ComposeGIFFrames(Screen screen, std::span<const Frame> frames, TDynImageDataArray& pictures)
{
    for (const Frame& frame : frames) {
        screen.Width = std::max(screen.Width, frame.Place.X + frame.Place.Width);
        screen.Height = std::max(screen.Height, frame.Place.Y + frame.Place.Height);
    }
    // The latest frame that was not taken back: the next picture builds on its picture.
    std::optional<std::size_t> base;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        TImageData& picture = pictures.emplace_back();
        const TColor32Rec fill = FillColor(screen, frames[base.value_or(i)], frames[i]);
        if (base) {
            CloneImage(pictures[*base], picture);
            if (frames[*base].Control.Method == Disposal::RestoreBackground)
                FillImageRect(picture, frames[*base].Place, &fill);
        } else {
            NewImage(screen.Width, screen.Height, TImageFormat::A8R8G8B8, picture);
            FillImageRect(picture, picture.Whole(), &fill);
        }
        DrawGIFFrame(frames[i], picture);
        if (frames[i].Control.Method != Disposal::RestorePrevious)
            base = i;
    }
}

void WriteScreen(ByteWriter& out, ImageSpan images)
{
    out.WriteText("GIF89a");
    out.U16LE(std::ranges::max_element(images, {}, &TImageData::Width)->Width);
    out.U16LE(std::ranges::max_element(images, {}, &TImageData::Height)->Height);
    out.U8(EightBitResolution);
    out.WriteZeros(2); // background index and aspect ratio
}

void WriteSubBlocks(ByteWriter& out, ByteView data)
{
    while (!data.empty()) {
        const ByteView block = data.first(std::min(data.size(), LargestSubBlock));
        out.U8(std::ssize(block));
        out.Write(block);
        data = data.subspan(block.size());
    }
    out.U8(0);
}

void WriteFrame(ByteWriter& out, const TImageData& image)
{
    out.U8(Extension);
    out.U8(GraphicControlLabel);
    out.Write(SavedGraphicControl);
    out.U8(ImageSeparator);
    for (const int field : {0, 0, image.Width, image.Height})
        out.U16LE(field);
    out.U8(HasColorTable | TableSizeBits);
    for (const TColor32Rec color : image.Palette)
        out.Write(std::array{color.R, color.G, color.B});
    out.U8(gif::BitsPerIndex);
    WriteSubBlocks(out, gif::EncodeLZW(image.Bits));
}

} // namespace

TGIFFileFormat::TGIFFileFormat()
    : TImageFileFormat({.Name = "Graphics Interchange Format",
                        .Masks = "*.gif",
                        .CanLoad = true,
                        .CanSave = true,
                        .IsMultiImage = true,
                        .SupportedFormats = {TImageFormat::Index8}})
{
    RegisterOption(OptionGifLoadAnimated, &LoadAnimated);
}

bool TGIFFileFormat::TestFormat(IOHandle handle) const
{
    const Bytes start = PeekInput(handle, HeaderSize);
    const std::string_view text = platform::AsText(start);
    return text.size() == HeaderSize && (text.starts_with("GIF87a") || text.starts_with("GIF89a"));
}

bool TGIFFileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst)
{
    ByteReader in(GetCurrentIO(), handle);
    const Screen screen = ReadScreen(in);
    std::vector<Frame> frames = ReadFrames(in, screen, onlyFirst);
    if (LoadAnimated != OptionFalse)
        ComposeGIFFrames(screen, frames, images);
    else
        for (Frame& frame : frames)
            images.push_back(std::move(frame.Image));
    return true;
}

bool TGIFFileFormat::SaveImages(IOHandle handle, ImageSpan images, int /*index*/)
{
    ByteWriter out(GetCurrentIO(), handle);
    WriteScreen(out, ImagesToSave(images));
    for (const TImageData& source : ImagesToSave(images)) {
        const CompatibleImage image = MakeCompatible(source);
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

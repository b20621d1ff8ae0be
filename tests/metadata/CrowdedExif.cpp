/*
 * Builds Exif data whose pieces lie in a chosen order and can fill a segment to its last byte, and
 * writes photos with it. A Plan turns a layout into places; the Writer puts directories and values
 * there and takes its offsets and entry counts from the same plan, so that they agree. Layouts
 * come from a fixed list or from a seeded generator, which drops those whose pieces do not fit.
 * Long values get repeatable bytes from Varied, so that a value can be recognised and made again
 * for a comparison. A layout that cannot be laid out throws std::invalid_argument.
 */
#include "tests/metadata/CrowdedExif.h"

#include "tests/metadata/CameraPhotos.h"
#include "tests/metadata/Fixtures.h"
#include "tests/support/Files.h"
#include "tests/support/Tools.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace metadata {
namespace {

using namespace std::string_literals;

// Names the value that takes up the rest of the note's declared bytes, and seeds its content.
constexpr std::uint16_t FillerID = 0x00C1;
constexpr std::uint32_t TiffHeaderSize = 8;

// Pads with zeros up to the size and would cut a longer value, so the size has to include the
// terminating zero.
std::string Text(std::string_view value, std::size_t size)
{
    std::string text(value);
    text.resize(size, '\0');
    return text;
}

// A count of 2 bytes, 12 for each entry and 4 for the offset of the next directory: 6 entries take
// 78 bytes.
constexpr std::uint32_t DirectorySize(std::size_t entries)
{
    return static_cast<std::uint32_t>(2 + 12 * entries + 4);
}

std::uint32_t Size32(std::size_t size)
{
    return static_cast<std::uint32_t>(size);
}

/// Of a text with its terminating zero, padded as cameras pad theirs, to keep the values behind it
/// at even offsets.
std::uint32_t TextSize(std::string_view text)
{
    // Room for one zero, then rounded to an even size: 5 characters give 7 and so 6, while 20 give
    // 22, so that a text of even length ends in two zeros.
    return Size32((text.size() + 2) & ~std::size_t{1});
}

/// A real JPEG brought to the size by a comment segment behind its start marker.
std::string PaddedTo(const std::string& jpeg, std::size_t size)
{
    // At least four bytes have to be added, for marker and length field, so a JPEG that already
    // has the size is refused too. The upper bound keeps comment - 2 within the two-byte length
    // field.
    if (size < jpeg.size() + 4 || size - jpeg.size() > 0xFFFF)
        throw std::invalid_argument("a preview does not fit its room");
    const std::size_t comment = size - jpeg.size();
    // The length field counts itself and the content: 500 bytes to add are 2 of marker, 2 of
    // length holding 498, and 496 of content.
    return std::string(jpeg).insert(2, "\xFF\xFE"s + char((comment - 2) >> 8) + char(comment - 2) +
                                           Varied(comment - 4, Size32(size)));
}

struct Camera {
    std::string Make;
    std::string Model;
    std::string Header;        ///< In front of the note's directory.
    std::uint32_t InnerValues; ///< Of the note's own small values, behind its directory.
};

// InnerValues has to match what WriteNote puts behind the directory: three texts of 32 bytes for
// Canon, 8 and 14 bytes for Nikon, 8 and 16 for Sony, and nothing for Casio, whose small values
// fit into their entries.
Camera CameraOf(NoteKind kind, std::endian order)
{
    switch (kind) {
    case NoteKind::Canon:
        return {"Canon", "Canon EOS 5D Mark II", "", 3 * 32};
    case NoteKind::Nikon:
        // The header is 10 bytes followed by the TIFF header of a fresh block in the same byte
        // order, 18 in all. The note's directory comes right behind, at offset 8 of that inner
        // header.
        return {"NIKON CORPORATION", "NIKON D70",
                "Nikon\0\2\x10\0\0"s + RawBlock(order).Block().substr(6, TiffHeaderSize), 8 + 14};
    case NoteKind::Sony:
        return {"SONY", "DSLR-A700", "SONY DSC \0\0\0"s, 8 + 16};
    case NoteKind::Casio:
        return {"CASIO COMPUTER CO.,LTD.", "EX-Z750", "QVC\0\0\0"s, 0};
    }
    throw std::invalid_argument("no such note");
}

std::string ThumbnailOf(const CrowdedLayout& layout, const FixtureImages& images)
{
    // A ThumbnailSize of 0 keeps the image as it was drawn; for another size PaddedTo throws when
    // the image does not fit.
    const std::string& thumbnail = layout.HasDetailedThumbnail ? images.DetailedThumbnail : images.Thumbnail;
    return layout.ThumbnailSize != 0 ? PaddedTo(thumbnail, layout.ThumbnailSize) : thumbnail;
}

/// Where each piece lies, and what the directories hold.
class Plan {
public:
    // Goes over the pieces twice: the first pass adds up all but the filling one, the second
    // places them one behind the other from offset 8 and gives the filling piece what is left.
    // With a Size of 1,000 and 900 fixed bytes it gets 100. The layout is kept by reference and
    // has to outlive the plan.
    Plan(const CrowdedLayout& layout, std::size_t thumbnailSize)
        : layout_(layout), camera_(CameraOf(layout.Note, layout.Order)), thumbnailSize_(thumbnailSize)
    {
        std::uint32_t fixed = TiffHeaderSize;
        const Piece* fill = nullptr;
        for (const Piece& piece : layout.Pieces) {
            if (piece.Fills)
                fill = &piece;
            else
                fixed += SizeOf(piece);
        }
        // Without a total size there is no rest to give away. The comparison also keeps the
        // unsigned subtraction below from wrapping.
        if (fill && (layout.Size < fixed || layout.Size == 0))
            throw std::invalid_argument("the pieces do not fit the block");
        std::uint32_t at = TiffHeaderSize;
        for (const Piece& piece : layout.Pieces) {
            const std::uint32_t size = piece.Fills ? layout.Size - fixed : SizeOf(piece);
            places_.push_back({piece.Of, at, at + size});
            at += size;
        }
        // With a Size of 0 the block simply ends with its last piece. Otherwise pieces without a
        // filling one have to add up exactly. Two filling ones would each take the whole rest and
        // are refused here, unless that rest is 0.
        if (layout.Size != 0 && at != layout.Size)
            throw std::invalid_argument("the pieces do not make up the block");
    }

    bool Has(Piece::Kind kind) const
    {
        return std::ranges::any_of(layout_.Pieces, [&](const Piece& piece) { return piece.Of == kind; });
    }
    // The first piece of the kind, which has to exist, so callers ask Has before. NoteValue can
    // occur more than once, which is why WriteNote goes through the places by index.
    const PlacedPiece& Place(Piece::Kind kind) const
    {
        return *std::ranges::find(places_, kind, &PlacedPiece::Of);
    }
    const std::vector<PlacedPiece>& Places() const { return places_; }
    const Camera& Maker() const { return camera_; }

    // Nine entries are written in each layout, and each condition that holds adds one. The count
    // decides where the values behind the directory start, so it has to change together with
    // WriteIFD0.
    std::size_t IFD0Entries() const
    {
        return 9 + layout_.HasSoftware + (layout_.DamagedDescriptionAt != 0) + Has(Piece::GPS) +
               (layout_.HasStrayPointers && Has(Piece::Interop)) + Has(Piece::Private);
    }
    // Ten entries are fixed; the conditions are those of WriteExif and have to stay the same.
    std::size_t ExifEntries() const
    {
        return 10 + (layout_.HasStrayPointers && Has(Piece::GPS)) + Has(Piece::Note) + Has(Piece::Comment) +
               Has(Piece::Interop);
    }
    // Counts the filler and the small values of the kind, the entries for a preview, and one for
    // each value outside the note. A preview takes one entry in a Nikon note, for the
    // sub-directory, and three in a Casio note, for size, offset and the image itself.
    std::size_t NoteEntries() const
    {
        std::size_t outside = 0;
        for (const Piece& piece : layout_.Pieces)
            outside += piece.Of == Piece::NoteValue;
        switch (layout_.Note) {
        case NoteKind::Canon:
            return 5 + outside;
        case NoteKind::Nikon:
            return 4 + Has(Piece::Preview) + outside;
        case NoteKind::Sony:
            return 4 + outside;
        case NoteKind::Casio:
            return 4 + 3 * Has(Piece::Preview) + outside;
        }
        return 0;
    }
    /// The note's sub-directory that names the preview, inside its declared bytes.
    std::uint32_t PreviewDirectorySize() const
    {
        return layout_.Note == NoteKind::Nikon && Has(Piece::Preview) ? DirectorySize(3) : 0;
    }
    // The bytes in front of the filler. A Nikon note with a preview and no value outside needs 18
    // + 66 + 42 + 22 = 148.
    std::uint32_t NoteFixedSize() const
    {
        return Size32(camera_.Header.size()) + DirectorySize(NoteEntries()) + PreviewDirectorySize() +
               camera_.InnerValues;
    }

private:
    // Directories are measured together with the values behind them, which the Write methods put
    // there in the same order. The remaining kinds take the size from the layout. The filling
    // piece is not measured here, as its size is the rest.
    std::uint32_t SizeOf(const Piece& piece) const
    {
        switch (piece.Of) {
        case Piece::IFD0:
            return DirectorySize(IFD0Entries()) + TextSize(camera_.Make) + TextSize(camera_.Model) + 16 +
                   (layout_.HasSoftware ? 10 : 0) + 20;
        case Piece::Exif:
            return DirectorySize(ExifEntries()) + 8 + 8 + 20;
        case Piece::Interop:
            return DirectorySize(2);
        case Piece::GPS:
            return DirectorySize(5) + 48;
        case Piece::Thumbnail:
            return DirectorySize(6) + 16 + Size32(thumbnailSize_);
        default:
            return piece.Size;
        }
    }

    const CrowdedLayout& layout_;
    Camera camera_;
    std::size_t thumbnailSize_;
    std::vector<PlacedPiece> places_;
};

class Writer {
public:
    // plan_ needs the thumbnail's size and is initialised before thumbnail_, so the image is made
    // twice. The layout and the preview are held by reference and have to outlive the writer.
    Writer(const CrowdedLayout& layout, const FixtureImages& images)
        : layout_(layout), plan_(layout, ThumbnailOf(layout, images).size()), block_(layout.Order),
          thumbnail_(ThumbnailOf(layout, images)), preview_(images.Preview)
    {
    }

    std::string Write()
    {
        // The places have the order of the pieces, so one index serves both. Pieces do not overlap
        // and offsets come from the plan, so a directory can be written before the values that it
        // names.
        for (std::size_t i = 0; i < layout_.Pieces.size(); ++i) {
            const Piece& piece = layout_.Pieces[i];
            const PlacedPiece& place = plan_.Places()[i];
            const std::uint32_t size = place.End - place.Start;
            switch (piece.Of) {
            case Piece::IFD0:
                WriteIFD0(place.Start);
                break;
            case Piece::Exif:
                WriteExif(place.Start);
                break;
            case Piece::Interop:
                block_.PutDirectory(place.Start, {{1, 2, 4, 0, "R98\0"s}, {2, 7, 4, 0, "0100"}});
                break;
            case Piece::GPS:
                WriteGPS(place.Start);
                break;
            case Piece::Note:
                WriteNote(place.Start, size);
                break;
            case Piece::NoteValue:
                block_.Put(place.Start, Varied(size, piece.ID));
                break;
            case Piece::Preview:
                block_.Put(place.Start, PaddedTo(preview_, size));
                break;
            case Piece::Thumbnail:
                WriteThumbnail(place.Start);
                break;
            case Piece::Comment:
                block_.Put(place.Start, "ASCII\0\0\0"s + Letters(size - 8));
                break;
            case Piece::Private:
                block_.Put(place.Start, Varied(size, 0xC7A1));
                break;
            case Piece::Zeros:
                block_.Put(place.Start, std::string(size, '\0'));
                break;
            case Piece::Unnamed:
                block_.Put(place.Start, Varied(size, place.Start));
                break;
            }
        }
        return block_.Block();
    }

private:
    // Gives 0 for a kind that the layout lacks. As the offset of the next directory, 0 says that
    // there is no IFD1.
    std::uint32_t Start(Piece::Kind kind) const { return plan_.Has(kind) ? plan_.Place(kind).Start : 0; }
    std::uint32_t SizeOf(Piece::Kind kind) const
    {
        return plan_.Has(kind) ? plan_.Place(kind).End - plan_.Place(kind).Start : 0;
    }
    std::string Rational(std::uint32_t numerator, std::uint32_t denominator) const
    {
        return block_.Longs({numerator, denominator});
    }

    /// Text that no other value repeats, as a comment holds it.
    static std::string Letters(std::size_t size)
    {
        std::string text = Varied(size, 37510);
        // Taken as unsigned first, since a negative char would give a negative remainder and a
        // character in front of 'a'. A byte of 27 becomes b.
        for (char& letter : text)
            letter = static_cast<char>('a' + static_cast<std::uint8_t>(letter) % 26);
        return text;
    }

    void WriteIFD0(std::uint32_t at)
    {
        const Camera& camera = plan_.Maker();
        // The values follow the directory in the order in which SizeOf counts them. Without the
        // software, the date moves up into its place.
        const std::uint32_t make = at + DirectorySize(plan_.IFD0Entries());
        const std::uint32_t model = make + TextSize(camera.Make);
        const std::uint32_t xResolution = model + TextSize(camera.Model);
        const std::uint32_t yResolution = xResolution + 8;
        const std::uint32_t software = yResolution + 8;
        const std::uint32_t dateTime = software + (layout_.HasSoftware ? 10 : 0);
        std::vector<RawEntry> entries;
        // The lowest tag, so it goes first. Six bytes do not fit into the four of an entry, so a
        // reader has to follow the damaged offset.
        if (layout_.DamagedDescriptionAt != 0)
            entries.push_back({270, 2, 6, layout_.DamagedDescriptionAt});
        entries.insert(entries.end(), {{271, 2, TextSize(camera.Make), make},
                                       {272, 2, TextSize(camera.Model), model},
                                       {274, 3, 1, 0, block_.Shorts({1})},
                                       {282, 5, 1, xResolution},
                                       {283, 5, 1, yResolution},
                                       {296, 3, 1, 0, block_.Shorts({2})}});
        if (layout_.HasSoftware)
            entries.push_back({305, 2, 10, software});
        entries.insert(entries.end(), {{306, 2, 20, dateTime}, {531, 3, 1, 0, block_.Shorts({2})}});
        entries.push_back({34665, 4, 1, Start(Piece::Exif)});
        if (plan_.Has(Piece::GPS))
            entries.push_back({34853, 4, 1, Start(Piece::GPS)});
        // Names the directory that WriteExif names too, here in IFD0, where this pointer does not
        // belong.
        if (layout_.HasStrayPointers && plan_.Has(Piece::Interop))
            entries.push_back({40965, 4, 1, Start(Piece::Interop)});
        if (plan_.Has(Piece::Private))
            entries.push_back({0xC7A1, 7, SizeOf(Piece::Private), Start(Piece::Private)});
        // The last argument links IFD1, with which the thumbnail's piece begins.
        block_.PutDirectory(at, entries, Start(Piece::Thumbnail))
            .Put(make, Text(camera.Make, TextSize(camera.Make)))
            .Put(model, Text(camera.Model, TextSize(camera.Model)))
            .Put(xResolution, Rational(300, 1))
            .Put(yResolution, Rational(300, 1))
            .Put(dateTime, Text("2009:07:14 10:20:30", 20));
        if (layout_.HasSoftware)
            block_.Put(software, Text("Ver.1.00 ", 10));
    }

    void WriteExif(std::uint32_t at)
    {
        const std::uint32_t exposureTime = at + DirectorySize(plan_.ExifEntries());
        const std::uint32_t fNumber = exposureTime + 8;
        const std::uint32_t original = fNumber + 8;
        std::vector<RawEntry> entries{{33434, 5, 1, exposureTime}, {33437, 5, 1, fNumber}};
        // The GPS pointer of IFD0 once more, in the wrong directory. It stands at this point to
        // keep the tags ascending: 33437, 34853, 34855.
        if (layout_.HasStrayPointers && plan_.Has(Piece::GPS))
            entries.push_back({34853, 4, 1, Start(Piece::GPS)});
        entries.insert(entries.end(), {{34855, 3, 1, 0, block_.Shorts({200})},
                                       {36864, 7, 4, 0, "0230"},
                                       {36867, 2, 20, original},
                                       {37121, 7, 4, 0, "\1\2\3\0"s}});
        // The count is the note's declared size, so it does not cover the values that the note
        // names outside.
        if (plan_.Has(Piece::Note))
            entries.push_back({37500, 7, SizeOf(Piece::Note), Start(Piece::Note)});
        if (plan_.Has(Piece::Comment))
            entries.push_back({37510, 7, SizeOf(Piece::Comment), Start(Piece::Comment)});
        entries.insert(entries.end(), {{40960, 7, 4, 0, "0100"},
                                       {40961, 3, 1, 0, block_.Shorts({1})},
                                       {40962, 4, 1, 3008},
                                       {40963, 4, 1, 2000}});
        if (plan_.Has(Piece::Interop))
            entries.push_back({40965, 4, 1, Start(Piece::Interop)});
        block_.PutDirectory(at, entries)
            .Put(exposureTime, Rational(10, 1250))
            .Put(fNumber, Rational(80, 10))
            .Put(original, Text("2009:07:14 10:20:30", 20));
    }

    void WriteGPS(std::uint32_t at)
    {
        // Three rationals of 8 bytes make 24, so the longitude follows at latitude + 24. The
        // seconds are written in hundredths: 1200/100 is 12 and 3600/100 is 36.
        const std::uint32_t latitude = at + DirectorySize(5);
        block_
            .PutDirectory(at, {{0, 1, 4, 0, "\2\3\0\0"s},
                               {1, 2, 2, 0, "N\0"s},
                               {2, 5, 3, latitude},
                               {3, 2, 2, 0, "E\0"s},
                               {4, 5, 3, latitude + 24}})
            .Put(latitude, block_.Longs({52, 1, 30, 1, 1200, 100}))
            .Put(latitude + 24, block_.Longs({13, 1, 24, 1, 3600, 100}));
    }

    void WriteThumbnail(std::uint32_t at)
    {
        const std::uint32_t xResolution = at + DirectorySize(6);
        // Behind two resolutions of 8 bytes each. The entries 513 and 514 name the image's start
        // and size.
        const std::uint32_t image = xResolution + 16;
        block_
            .PutDirectory(at, {{259, 3, 1, 0, block_.Shorts({6})},
                               {282, 5, 1, xResolution},
                               {283, 5, 1, xResolution + 8},
                               {296, 3, 1, 0, block_.Shorts({2})},
                               {513, 4, 1, image},
                               {514, 4, 1, Size32(thumbnail_.size())}})
            .Put(xResolution, Rational(72, 1) + Rational(72, 1))
            .Put(image, thumbnail_);
    }

    /// The note's header, its directory, its own values, then one value that fills its declared
    /// bytes. Its entries name the note's values outside those bytes too.
    void WriteNote(std::uint32_t at, std::uint32_t size)
    {
        const Camera& camera = plan_.Maker();
        // The other kinds count from the block's TIFF header, so their base is 0. A Nikon note has
        // 10 bytes in front of its own TIFF header: for a note at 1,000, a value at 5,000 is named
        // as 3,990.
        const bool ownHeader = layout_.Note == NoteKind::Nikon;
        // What the note's offsets count from.
        const std::uint32_t base = ownHeader ? at + 10 : 0;
        const std::uint32_t directory = at + Size32(camera.Header.size());
        const std::uint32_t previewDirectory = directory + DirectorySize(plan_.NoteEntries());
        const std::uint32_t inner = previewDirectory + plan_.PreviewDirectorySize();
        const std::uint32_t filler = inner + camera.InnerValues;
        // Leaves at least 8 bytes for the filler. In a smaller note fillerSize could wrap, or the
        // value could become so short that it belongs into the entry instead of behind an offset.
        if (size < plan_.NoteFixedSize() + 8)
            throw std::invalid_argument("the note is too small for its directory");
        // What is left up to the declared end: a Canon note of 6,000 bytes with one value outside
        // keeps 6,000 - 78 - 96 = 5,826.
        const std::uint32_t fillerSize = at + size - filler;

        std::vector<RawEntry> entries{{FillerID, 7, fillerSize, filler - base}};
        // Names the values outside the declared bytes by their places. Reach makes the count
        // larger than the piece: 64 bytes with a reach of 4 are declared as 68, and the last 4
        // belong to the piece behind.
        for (std::size_t i = 0; i < layout_.Pieces.size(); ++i) {
            const Piece& piece = layout_.Pieces[i];
            const PlacedPiece& place = plan_.Places()[i];
            if (piece.Of == Piece::NoteValue)
                entries.push_back({piece.ID, 7, place.End - place.Start + piece.Reach, place.Start - base});
        }
        // Means nothing without a preview; the cases below use it only after asking Has.
        const std::uint32_t previewAt = Start(Piece::Preview) - base;
        const std::uint32_t previewSize = SizeOf(Piece::Preview);
        block_.Put(at, camera.Header);
        switch (layout_.Note) {
        case NoteKind::Canon:
            entries.insert(entries.end(), {{0x0006, 2, 32, inner},
                                           {0x0007, 2, 32, inner + 32},
                                           {0x0009, 2, 32, inner + 64},
                                           {0x0010, 4, 1, 0x80000218}});
            block_.Put(inner, Text("Canon EOS 5D Mark II", 32) + Text("Firmware Version 2.1.2", 32) +
                                  Text("A. Fotograf", 32));
            break;
        case NoteKind::Nikon:
            entries.insert(
                entries.end(),
                {{0x0001, 7, 4, 0, "0210"}, {0x0004, 2, 8, inner - base}, {0x0005, 2, 13, inner + 8 - base}});
            // The sub-directory lies inside the declared bytes, but the image that it names lies
            // outside them.
            if (plan_.Has(Piece::Preview)) {
                entries.push_back({0x0011, 4, 1, previewDirectory - base});
                block_.PutDirectory(previewDirectory, {{0x0103, 3, 1, 0, block_.Shorts({6})},
                                                       {0x0201, 4, 1, previewAt},
                                                       {0x0202, 4, 1, previewSize}});
            }
            block_.Put(inner, Text("NORMAL ", 8) + Text("AUTO        ", 14));
            break;
        case NoteKind::Sony:
            entries.insert(entries.end(),
                           {{0x0102, 4, 1, 5}, {0x0104, 10, 1, inner}, {0xB020, 2, 16, inner + 8}});
            // The entry's type is a signed rational, so 0xFFFFFFFD over 3 reads as -3/3.
            block_.Put(inner, block_.Longs({0xFFFFFFFD, 3}) + Text("Standard", 16));
            break;
        case NoteKind::Casio:
            entries.insert(entries.end(), {{0x0002, 3, 2, 0, block_.Shorts({160, 120})},
                                           {0x0008, 3, 1, 0, block_.Shorts({2})},
                                           {0x0009, 3, 1, 0, block_.Shorts({21})}});
            // The image is named twice: by a size and an offset, and as the value of an entry of
            // its own.
            if (plan_.Has(Piece::Preview))
                entries.insert(entries.end(), {{0x0003, 4, 1, previewSize},
                                               {0x0004, 4, 1, previewAt},
                                               {0x2000, 7, previewSize, previewAt}});
            break;
        }
        // With another count the directory would not end where the values behind it were planned
        // to start.
        if (entries.size() != plan_.NoteEntries())
            throw std::logic_error("the note's directory is not the size planned");
        // The entries were gathered by where their values lie, but a directory lists them by
        // ascending tag.
        std::ranges::sort(entries, {}, &RawEntry::ID);
        block_.PutDirectory(directory, entries).Put(filler, Varied(fillerSize, FillerID));
    }

    const CrowdedLayout& layout_;
    Plan plan_;
    RawBlock block_;
    std::string thumbnail_;
    const std::string& preview_;
};

} // namespace

// Depends on size and seed alone, so a test can make the expected bytes again. With the same seed,
// a shorter value is the beginning of a longer one.
std::string Varied(std::size_t size, std::uint32_t seed)
{
    // A linear congruential sequence; no zero bytes, so that a value cut to zeros shows.
    std::string bytes(size, '\0');
    std::uint32_t state = seed * 2654435761U + 12345;
    for (char& byte : bytes) {
        state = state * 1664525 + 1013904223;
        // Takes the top byte, as the low bits of such a sequence repeat soon. The remainder lies
        // in 0 to 254 and the result in 1 to 255; a top byte of 255 gives 1.
        byte = static_cast<char>(1 + (state >> 24) % 255);
    }
    return bytes;
}

// Gives each layout in both byte orders, with -II or -MM behind its name. The limit follows from
// the segment's two-byte length, which counts itself: 65,535 - 2 - 6 bytes of Exif header =
// 65,527.
std::vector<NamedLayout> LayoutsThatLostValues()
{
    // The largest TIFF data that a segment holds behind the "Exif" header.
    constexpr std::uint32_t Full = 65527;
    using enum Piece::Kind;
    const std::vector<Piece> directories{{IFD0}, {Exif}, {Interop}, {GPS}};
    // Puts the four directories in front, so that a list below names only what follows them.
    const auto with = [&](std::vector<Piece> pieces) {
        pieces.insert(pieces.begin(), directories.begin(), directories.end());
        return pieces;
    };
    std::vector<NamedLayout> layouts;
    for (const std::endian order : {std::endian::little, std::endian::big}) {
        const std::string suffix = order == std::endian::little ? "-II" : "-MM";
        const auto add = [&](std::string name, CrowdedLayout layout) {
            layout.Order = order;
            layouts.push_back({std::move(name) + suffix, std::move(layout)});
        };
        add("value-behind-the-note",
            {.Pieces = with({{Note, 6000}, {NoteValue, 360, 0x00CC}, {Comment, 0, 0, true}, {Thumbnail}}),
             .Size = Full});
        // Two values outside the note: one right behind it, the other at the end of the block,
        // with the thumbnail and unused bytes between.
        add("far-value", {.Pieces = with({{Note, 6000},
                                          {NoteValue, 1000, 0x00CC},
                                          {Thumbnail},
                                          {Zeros, 0, 0, true},
                                          {NoteValue, 2048, 0x00BB}}),
                          .Size = 60000,
                          .HasDetailedThumbnail = true});
        add("value-in-front-of-the-note",
            {.Pieces = {{IFD0}, {Exif}, {NoteValue, 300, 0x00DD}, {Interop}, {GPS}, {Note, 3000}}});
        // The unused bytes lie between the comment and the note. The private value fills the rest,
        // so 200 unused bytes make it 200 shorter and the block stays full.
        for (const std::uint32_t free : {0, 20, 40, 200}) {
            std::vector<Piece> pieces = with({{Comment, 29008}});
            if (free > 0)
                pieces.push_back({Zeros, free});
            pieces.insert(pieces.end(), {{Note, 9000}, {Thumbnail}, {Private, 0, 0, true}});
            add("fitted-with-" + std::to_string(free) + "-free", {.Pieces = pieces, .Size = Full});
        }
        add("unparsed-note",
            {.Note = NoteKind::Casio,
             .Pieces = {{IFD0}, {Exif}, {Interop}, {Note, 1000}, {Preview, 20000}, {Thumbnail}}});
        // The interoperability and GPS directories are then each named twice, by the directory
        // that should name them and by another.
        add("stray-pointers",
            {.Note = NoteKind::Sony, .Pieces = with({{Note, 2000}, {Thumbnail}}), .HasStrayPointers = true});
        // Within the margin that travels behind a note declared too short: the directories of the
        // block, whose old copies stayed there while they were written again elsewhere.
        const std::vector<Piece> margin{{IFD0},    {Exif}, {Note, 3000}, {NoteValue, 64, 0x00CC},
                                        {Interop}, {GPS}};
        const auto behind = [&](std::vector<Piece> pieces) {
            pieces.insert(pieces.begin(), margin.begin(), margin.end());
            return pieces;
        };
        // The value between is 64 bytes long, so the interoperability directory starts 64 bytes
        // behind the note's declared end, and the GPS directory 30 bytes later.
        add("directories-in-the-margin", {.Pieces = behind({{Comment, 0, 0, true}}), .Size = Full});
        add("directories-in-the-margin-and-a-thumbnail",
            {.Pieces = behind({{Comment, 0, 0, true}, {Thumbnail}}), .Size = Full});
        // As a camera leaves its photo, IFD1 close behind the note, and then filled up to the limit.
        // A value of the note that reaches into a directory of the block, which the note's bytes keep
        // where the directory moves, and which goes back into its room where nothing else fits.
        add("value-reaching-into-the-interoperability-directory",
            {.Pieces = {{IFD0},
                        {Exif},
                        {Note, 3000},
                        {NoteValue, 64, 0x00CC, false, 4},
                        {Interop},
                        {GPS},
                        {Thumbnail}}});
        // The thumbnail's piece begins with its directory, so the 8 bytes reached are IFD1's count
        // and the first 6 bytes of its first entry.
        add("value-reaching-into-IFD1", {.Pieces = {{IFD0},
                                                    {Exif},
                                                    {Interop},
                                                    {GPS},
                                                    {Note, 3000},
                                                    {NoteValue, 64, 0x00CC, false, 8},
                                                    {Thumbnail},
                                                    {Unnamed, 0, 0, true}},
                                         .Size = Full});
        add("camera-photo-filled-up", {.Pieces = {{IFD0},
                                                  {Exif},
                                                  {Note, 1200},
                                                  {NoteValue, 96, 0x00CC},
                                                  {Interop},
                                                  {Thumbnail},
                                                  {Unnamed, 0, 0, true}},
                                       .Size = Full,
                                       .HasDetailedThumbnail = true});
        // An entry whose value would lie outside the block, in front of it where a reader of the
        // whole segment finds the "Exif" header, or past its end; small, and where the source's own
        // layout leaves no room for an invented value.
        for (const auto& [where, offset] :
             {std::pair{"in-front-of-the-header", 0xFFFFFFFA}, std::pair{"past-the-end", 0x7FFFFFF0U}}) {
            // In 32 bits 0xFFFFFFFA is -6, which leads from the TIFF header back to the start of
            // the six-byte Exif header.
            add(fmt::format("description-{}", where),
                {.Pieces = with({{Note, 3000}, {Thumbnail}}), .DamagedDescriptionAt = offset});
            add(fmt::format("description-{}-filled-up", where),
                {.Pieces = {{IFD0}, {Exif}, {Note, 1200}, {Interop}, {Thumbnail}, {Unnamed, 0, 0, true}},
                 .Size = Full,
                 .DamagedDescriptionAt = offset});
        }
    }
    return layouts;
}

// Has a preview but no thumbnail, so that a tool can add one to the finished photo.
CrowdedLayout NikonWithPreviewBehindTheNote(std::endian order)
{
    using enum Piece::Kind;
    return {.Order = order,
            .Note = NoteKind::Nikon,
            .Pieces = {{IFD0}, {Exif}, {Interop}, {GPS}, {Note, 3000}, {Preview, 20754}},
            .HasSoftware = true};
}

namespace {

/// The same choices on every machine, which the standard library's distributions do not promise.
class Choices {
public:
    explicit Choices(std::uint32_t seed) : state_(seed) {}

    // Reduces the top 31 bits of the state to 0 up to bound - 1, so bound must not be 0. Each call
    // moves the state on, and a draw added or left out changes those that follow.
    std::uint32_t Below(std::uint32_t bound)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33) % bound;
    }
    // A value that is listed twice is drawn twice as often.
    template <class T>
    T From(std::initializer_list<T> values)
    {
        return values.begin()[Below(static_cast<std::uint32_t>(values.size()))];
    }
    template <class T>
    void Shuffle(std::vector<T>& values)
    {
        // A Fisher-Yates shuffle: the last place gets one of all the values, the place in front of
        // it one of those left, and so on. An empty vector stays as it is.
        for (std::size_t i = values.size(); i > 1; --i)
            std::swap(values[i - 1], values[Below(static_cast<std::uint32_t>(i))]);
    }

private:
    std::uint64_t state_;
};

std::string NameOf(const CrowdedLayout& layout)
{
    // Both lists are indexed by enumerators and have to keep the order of Piece::Kind and
    // NoteKind.
    constexpr const char* Kinds[] = {"IFD0",    "Exif",      "Interop", "GPS",     "Note",  "Value",
                                     "Preview", "Thumbnail", "Comment", "Private", "Zeros", "Unnamed"};
    constexpr const char* Makes[] = {"Canon", "Nikon", "Sony", "Casio"};
    std::string name = std::string(Makes[static_cast<int>(layout.Note)]) +
                       (layout.Order == std::endian::little ? "-II" : "-MM");
    // Pieces with a size of their own show it, or a star when they fill, as in -Note3000-Comment*.
    // The other directories and the thumbnail show just their name, and IFD0 is left out, since
    // the generated layouts have it in front.
    for (const Piece& piece : layout.Pieces)
        if (piece.Of > Piece::GPS && piece.Of != Piece::Thumbnail)
            name += fmt::format("-{}{}", Kinds[piece.Of],
                                piece.Fills ? std::string("*") : std::to_string(piece.Size));
        else if (piece.Of != Piece::IFD0)
            name += fmt::format("-{}", Kinds[piece.Of]);
    return name;
}

/// One layout; its pieces may not fit into its size.
CrowdedLayout Generated(Choices& choose, std::size_t index)
{
    using enum Piece::Kind;
    // The order of the draws is part of the result: moving one changes the layouts that the same
    // seed gives.
    CrowdedLayout layout;
    layout.Order = index % 2 == 0 ? std::endian::little : std::endian::big;
    layout.Note =
        choose.From({NoteKind::Canon, NoteKind::Canon, NoteKind::Nikon, NoteKind::Sony, NoteKind::Casio});
    layout.HasSoftware = choose.Below(3) == 0;
    // Between 64,328 and 65,527 bytes, so the block comes close to the limit or reaches it.
    layout.Size = 65527 - choose.Below(1200);

    std::vector<Piece> others{{Exif}, {Interop}, {GPS}};
    if (choose.Below(4) != 0) {
        others.push_back({Thumbnail});
        layout.HasDetailedThumbnail = choose.Below(2) == 0;
        layout.ThumbnailSize = choose.From<std::uint32_t>({0, 0, 20000});
    }
    // Added without a condition, so that there is at least one candidate to fill the block and
    // Below is not asked for a bound of 0.
    others.push_back({Comment, choose.From<std::uint32_t>({2000, 12000, 29008})});
    if (choose.Below(2) == 0)
        others.push_back({Private, choose.From<std::uint32_t>({1000, 8000, 20000})});
    if (choose.Below(3) == 0)
        others.push_back({Zeros, choose.From<std::uint32_t>({20, 200, 2000})});
    // One of the long values, or the unused bytes, takes the rest of the block.
    std::vector<Piece*> fillers;
    for (Piece& piece : others)
        if (piece.Of != Exif && piece.Of != Interop && piece.Of != GPS && piece.Of != Thumbnail)
            fillers.push_back(&piece);
    // The pointers lead into others, so this has to come after its last push_back, which could
    // move the pieces, and before the shuffle. The chosen piece gives up its drawn size for the
    // rest.
    fillers[choose.Below(static_cast<std::uint32_t>(fillers.size()))]->Fills = true;
    choose.Shuffle(others);

    // Values that the note names lie in front of it (where its offsets can reach there), right
    // behind it, or far from it.
    const Piece note{Note, choose.From<std::uint32_t>({600, 3000, 6000, 9000})};
    std::vector<Piece> front;
    std::vector<Piece> behind;
    std::vector<Piece> far;
    // A Nikon note's offsets count unsigned from inside the note, so a value in front of it would
    // need a negative one.
    const bool reachesFront = layout.Note != NoteKind::Nikon;
    const std::uint16_t ids[] = {0x00CC, 0x00DD, 0x00EE};
    // At most 3, one for each ID, so that no ID occurs twice in a note.
    const std::uint32_t values = layout.Note == NoteKind::Casio ? 0 : choose.Below(4);
    for (std::uint32_t i = 0; i < values; ++i) {
        const Piece value{NoteValue, choose.From<std::uint32_t>({64, 360, 1000, 2048}), ids[i]};
        // For Nikon, a draw of 0 puts the value among the far ones.
        const std::uint32_t where = choose.Below(3);
        (where == 0 && reachesFront ? front : where == 1 ? behind : far).push_back(value);
    }
    if (layout.Note == NoteKind::Nikon || layout.Note == NoteKind::Casio) {
        const Piece preview{Preview, choose.From<std::uint32_t>({4000, 12000, 20000})};
        (choose.Below(2) == 0 ? behind : far).push_back(preview);
    }

    // Both ends can be drawn: from 2 to 5 there are 4 positions.
    const auto position = [&](std::size_t from, std::size_t to) {
        return static_cast<std::ptrdiff_t>(from + choose.Below(static_cast<std::uint32_t>(to - from + 1)));
    };
    std::vector<Piece> pieces = others;
    const std::ptrdiff_t noteAt = position(0, pieces.size());
    pieces.insert(pieces.begin() + noteAt, note);
    pieces.insert(pieces.begin() + noteAt + 1, behind.begin(), behind.end());
    // The index behind the note and its neighbours. With the note at 2 and two pieces behind it
    // this is 2 + 1 + 2 = 5, and a far value goes to 6 or later.
    const auto afterNote = static_cast<std::size_t>(noteAt) + 1 + behind.size();
    for (const Piece& value : far) {
        // At least one other piece between the note and a far value, or it is at the block's end.
        const std::size_t from = std::min(afterNote + 1, pieces.size());
        pieces.insert(pieces.begin() + position(from, pieces.size()), value);
    }
    // Comes after the far values, whose positions would shift otherwise. Each insertion moves the
    // note further back, so an index up to noteAt stays in front of it.
    for (const Piece& value : front)
        pieces.insert(pieces.begin() + position(0, static_cast<std::size_t>(noteAt)), value);
    // Done last, as it shifts the other positions. IFD0 has to be the first piece to lie at offset
    // 8, right behind the TIFF header.
    pieces.insert(pieces.begin(), {IFD0});
    layout.Pieces = std::move(pieces);
    return layout;
}

} // namespace

std::vector<NamedLayout> GeneratedLayouts(std::size_t count, const FixtureImages& images)
{
    // A fixed seed, so that each run gets the same layouts.
    Choices choose(20260226);
    std::vector<NamedLayout> layouts;
    // index counts the attempts, and the byte order alternates with it; the loop goes on until
    // count layouts have been found that fit.
    for (std::size_t index = 0; layouts.size() < count; ++index) {
        CrowdedLayout layout = Generated(choose, index);
        try {
            // Called only for its exception, as the places are worked out again when the data is
            // written.
            PlacesOf(layout, images);
        } catch (const std::invalid_argument&) {
            continue;
        }
        // The braces are evaluated from left to right, so the name is made before the layout is
        // moved from.
        layouts.push_back({fmt::format("{:02}-{}", layouts.size(), NameOf(layout)), std::move(layout)});
    }
    return layouts;
}

std::vector<std::filesystem::path> WritePhotosThatLostValues(const std::filesystem::path& folder,
                                                             const FixtureImages& images)
{
    std::vector<std::filesystem::path> photos;
    for (const auto& [name, layout] : LayoutsThatLostValues())
        photos.push_back(support::WriteFile(folder / (name + ".jpg"),
                                            WithExif(images.Picture, CrowdedExif(layout, images))));
    const std::filesystem::path added = support::WriteFile(folder / "added-thumbnail.jpg", images.Thumbnail);
    for (const std::endian order : {std::endian::little, std::endian::big}) {
        const std::filesystem::path photo = support::WriteFile(
            folder / (order == std::endian::little ? "thumbnail-behind-the-note-II.jpg"
                                                   : "thumbnail-behind-the-note-MM.jpg"),
            WithExif(images.Picture, CrowdedExif(NikonWithPreviewBehindTheNote(order), images)));
        // Lets exiftool add the thumbnail that the layout leaves out. With -overwrite_original no
        // backup of the photo stays in the folder.
        support::RunTool(
            {"exiftool", "-q", "-overwrite_original", "-ThumbnailImage<=" + added.string(), photo});
        photos.push_back(photo);
    }
    // The file was only input for the tool; left there, it would be a JPEG in the folder that the
    // returned list does not name.
    std::filesystem::remove(added);
    return photos;
}

std::vector<std::filesystem::path> WriteGeneratedPhotos(const std::filesystem::path& folder,
                                                        std::size_t count, const FixtureImages& images)
{
    std::vector<std::filesystem::path> photos;
    for (const auto& [name, layout] : GeneratedLayouts(count, images))
        photos.push_back(support::WriteFile(folder / (name + ".jpg"),
                                            WithExif(images.Picture, CrowdedExif(layout, images))));
    return photos;
}

FixtureImages::FixtureImages(const std::filesystem::path& folder)
{
    // Draws into a file, reads it and removes it, so that only the bytes stay. The folder has to
    // exist and be writable.
    const auto draw = [&](const char* name, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "convert");
        arguments.push_back(folder / name);
        support::RunTool(arguments);
        std::string jpeg = support::ReadText(folder / name);
        std::filesystem::remove(folder / name);
        return jpeg;
    };
    Picture = draw("picture.jpg", {"-size", "80x60", "gradient:red-blue"});
    Thumbnail = draw("thumbnail.jpg", {"-size", "160x120", "gradient:blue-yellow"});
    // The fractal compresses worse than a gradient, which makes this thumbnail larger at the same
    // 160x120 pixels. The seed fixes the random picture.
    DetailedThumbnail =
        draw("detailed.jpg", {"-size", "160x120", "-seed", "26", "plasma:fractal", "-quality", "94"});
    Preview = draw("preview.jpg", {"-size", "320x240", "gradient:green-red"});
}

std::string CrowdedExif(const CrowdedLayout& layout, const FixtureImages& images)
{
    return Writer(layout, images).Write();
}

std::vector<PlacedPiece> PlacesOf(const CrowdedLayout& layout, const FixtureImages& images)
{
    // Makes the same plan as the Writer, so these are the places in the data of CrowdedExif. They
    // count from the TIFF header, six bytes behind the start of that data.
    return Plan(layout, ThumbnailOf(layout, images).size()).Places();
}

} // namespace metadata

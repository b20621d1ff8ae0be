// Exif blocks laid out piece by piece as cameras and programs leave them, most of them close to the
// size of one JPEG segment: directories, a maker note, values that the note names outside its
// declared bytes, a thumbnail, long comments and private values, in any order.
#pragma once

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace metadata {

/// Decides the make, and with it how a reader takes the note apart.
enum class NoteKind : std::uint8_t {
    Canon, ///< A bare directory whose offsets count from the block's TIFF header; always little-endian.
    Nikon, ///< "Nikon\0\2", then a TIFF header of its own, from which its offsets count.
    Sony,  ///< "SONY DSC \0\0\0", then a directory whose offsets count from the block's TIFF header.
    Casio, ///< "QVC\0\0\0", then a directory whose offsets count from the block's TIFF header.
};

struct Piece {
    enum Kind : std::uint8_t {
        IFD0,      ///< With its own small values behind it.
        Exif,      ///< With its own small values behind it.
        Interop,   ///< Which the Exif directory points at.
        GPS,       ///< With its own small values behind it.
        Note,      ///< The maker note's declared bytes: its header, directory, values and filler.
        NoteValue, ///< A value of the note, UNDEFINED, that lies outside its declared bytes.
        Preview,   ///< A JPEG that the note names outside its declared bytes.
        Thumbnail, ///< IFD1, its values and the thumbnail.
        Comment,   ///< The UserComment of the Exif directory.
        Private,   ///< A private value of IFD0, tag 0xC7A1, UNDEFINED.
        Zeros,     ///< Bytes that no directory accounts for.
        Unnamed,   ///< Bytes that nothing names, none of them zero.
    };

    Kind Of;
    std::uint32_t Size = 0; ///< Of those kinds whose size is free; a fill takes the rest.
    std::uint16_t ID = 0;   ///< Of a note's value.
    bool Fills = false;     ///< Takes what the others leave of the block's size.
    /// Of a note's value: how far it reaches into the piece behind it, as a note names it whose
    /// offsets an editor left wrong.
    std::uint32_t Reach = 0;
};

struct CrowdedLayout {
    std::endian Order = std::endian::little;
    NoteKind Note = NoteKind::Canon;
    /// In the order of their offsets, from the first directory at offset 8 on.
    std::vector<Piece> Pieces;
    /// Of the TIFF data, without the "Exif" header; zero to end with the last piece.
    std::uint32_t Size = 0;
    /// The thumbnail with the detail of a photo, which a redrawing makes only a little smaller.
    bool HasDetailedThumbnail = false;
    /// The thumbnail brought to this size by a comment segment, which a redrawing drops; none to
    /// keep its own.
    std::uint32_t ThumbnailSize = 0;
    bool HasSoftware = false;
    /// IFD0 holds an ImageDescription of six bytes of ASCII at this offset, which lies outside the
    /// block; none without it. Read as a signed number, 0xFFFFFFFA points at the segment's "Exif"
    /// header in front of the TIFF header.
    std::uint32_t DamagedDescriptionAt = 0;
    /// IFD0 points at the interoperability directory and the Exif directory at the GPS directory,
    /// beside the usual pointers.
    bool HasStrayPointers = false;
};

/// Where a piece of the layout landed, as offsets from the TIFF header.
struct PlacedPiece {
    Piece::Kind Of;
    std::uint32_t Start;
    std::uint32_t End;
};

/// The JPEGs that the layouts hold, drawn by ImageMagick into the folder.
struct FixtureImages {
    explicit FixtureImages(const std::filesystem::path& folder);

    std::string Picture;           ///< 80 x 60: the photo itself.
    std::string Thumbnail;         ///< 160 x 120, a gradient of less than 2 KB.
    std::string DetailedThumbnail; ///< 160 x 120, about 16 KB.
    std::string Preview;           ///< 320 x 240; a preview piece is brought to its size.
};

/// The data of the Exif segment, with its "Exif" header.
std::string CrowdedExif(const CrowdedLayout& layout, const FixtureImages& images);
std::vector<PlacedPiece> PlacesOf(const CrowdedLayout& layout, const FixtureImages& images);

struct NamedLayout {
    std::string Name;
    CrowdedLayout Layout;
};

/// Photos whose Exif block fitted into its segment, and in which a writer lost, cut, covered or
/// wrote twice a value, or which it did not save at all; each in both byte orders.
std::vector<NamedLayout> LayoutsThatLostValues();
/// A Nikon photo whose note names a preview that lies behind the note, before a thumbnail is added.
CrowdedLayout NikonWithPreviewBehindTheNote(std::endian order);

/// JPEGs of the picture with the Exif blocks of LayoutsThatLostValues, named after them, and the
/// Nikon photo of NikonWithPreviewBehindTheNote in both byte orders, to which exiftool has added the
/// thumbnail: it lays that out between the note and the note's preview. Written into the folder.
std::vector<std::filesystem::path> WritePhotosThatLostValues(const std::filesystem::path& folder,
                                                             const FixtureImages& images);

/// Layouts of a fixed sequence of pseudo-random choices, each filled to a size near the segment's
/// limit: notes of each kind and several sizes, their values in front of, right behind and far from
/// them, thumbnails, long comments, private values and unused bytes, in shuffled orders and both
/// byte orders.
std::vector<NamedLayout> GeneratedLayouts(std::size_t count, const FixtureImages& images);
/// JPEGs of the picture with the Exif blocks of GeneratedLayouts, named after them, written into the
/// folder.
std::vector<std::filesystem::path> WriteGeneratedPhotos(const std::filesystem::path& folder,
                                                        std::size_t count, const FixtureImages& images);

/// The bytes of a value of this size, which no other value of the fixtures repeats.
std::string Varied(std::size_t size, std::uint32_t seed);

} // namespace metadata

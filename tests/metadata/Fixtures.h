// Metadata put together byte by byte, without the library's writers.
#pragma once

#include "platform/base/Stream.h"

#include <string>
#include <vector>

namespace metadata {

platform::MemoryStream StreamOf(std::string_view bytes);
std::string TextOf(const platform::MemoryStream& stream);

std::string App1(std::string_view data);
/// A packet with the signature of its segment; the usual prefixes are declared.
std::string XMPWith(std::string_view descriptions);

/// The data of XMP segments near the size of one segment, without white space between elements
/// as programs write them there, each with exif:PixelXDimension 640, exif:PixelYDimension 480 and
/// tiff:Software "Firmware".
/// 65,533 bytes, half of whose values are Japanese.
std::string XMPSegmentInJapanese();
/// 62,000 bytes, whose keywords hold raw ">" between the levels of their hierarchy.
std::string XMPSegmentWithHierarchicalKeywords();
/// 60,000 bytes: one rdf:Description whose values are all attributes in single quotes, holding raw
/// quotation marks.
std::string XMPSegmentWithQuotesInAttributes();
/// 65,533 bytes, whose namespaces are declared on rdf:RDF, with a tiff:Software unless `software`
/// is empty, and with `padding` blanks in front of its closing processing instruction.
std::string XMPSegmentDeclaredOnRDF(std::string_view software = {}, std::size_t padding = 0);
/// `size` bytes in lines as an editor keeps them, whose namespaces are declared on rdf:RDF, whose
/// attributes stand in single quotes and hold raw ">", whose texts are Norwegian, and whose
/// tiff:Software is a CDATA section of `software`. Its compact form is larger than itself.
std::string XMPSegmentWithCDATA(std::size_t size, std::string_view software = "<&");

struct RawEntry {
    std::uint16_t ID;
    std::uint16_t Type;
    std::uint32_t Count;
    std::uint32_t Value; ///< A Long, or an offset.
    /// When not empty, the bytes that stand in the entry in place of the value.
    std::string Inline;
};

class RawBlock {
public:
    /// The first directory is expected at offset 8.
    explicit RawBlock(std::endian order);

    RawBlock& Put(std::size_t offset, std::string_view bytes);
    RawBlock& PutDirectory(std::size_t offset, const std::vector<RawEntry>& entries, std::uint32_t next = 0);
    /// With the "Exif" header.
    std::string Block() const;

    /// In the block's byte order.
    std::string Shorts(std::initializer_list<std::uint16_t> values) const;
    std::string Longs(std::initializer_list<std::uint32_t> values) const;

private:
    template <class T>
    std::string Number(T value) const;

    std::endian order_;
    std::string tiff_;
};

} // namespace metadata

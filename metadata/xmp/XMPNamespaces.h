/*
 * Numbers the XMP namespaces that the program knows and ties each number to a prefix and a URI.
 * Callers can name a schema by its number, and a search of the table by that number gives the URI.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace metadata {

inline constexpr std::string_view RDFNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

// Unknown has no row in the table, so a search for it finds nothing. The values are not row
// indexes: CameraRaw is 1 but stands in row 0.
enum class TXMPKnownSchema : std::uint8_t {
    Unknown,
    CameraRaw,
    DublinCore,
    Exif,
    MicrosoftPhoto,
    PDF,
    Photoshop,
    TIFF,
    Basic,
    BasicJobTicket,
    DynamicMedia,
    MediaManagement,
    PagedText,
    Rights,
};

struct TXMPKnownSchemaInfo {
    TXMPKnownSchema Number;
    std::string_view PreferredPrefix;
    std::string_view NamespaceURI;
};

// The endings of the URIs count when they are compared: the MicrosoftPhoto one has no closing
// slash, the others do. A new enumerator needs a row here and a larger array size.
inline constexpr std::array<TXMPKnownSchemaInfo, 13> KnownXMPSchemas{{
    {TXMPKnownSchema::CameraRaw, "crs", "http://ns.adobe.com/camera-raw-settings/1.0/"},
    {TXMPKnownSchema::DublinCore, "dc", "http://purl.org/dc/elements/1.1/"},
    {TXMPKnownSchema::Exif, "exif", "http://ns.adobe.com/exif/1.0/"},
    {TXMPKnownSchema::MicrosoftPhoto, "MicrosoftPhoto", "http://ns.microsoft.com/photo/1.0"},
    {TXMPKnownSchema::PDF, "pdf", "http://ns.adobe.com/pdf/1.3/"},
    {TXMPKnownSchema::Photoshop, "photoshop", "http://ns.adobe.com/photoshop/1.0/"},
    {TXMPKnownSchema::TIFF, "tiff", "http://ns.adobe.com/tiff/1.0/"},
    {TXMPKnownSchema::Basic, "xmp", "http://ns.adobe.com/xap/1.0/"},
    {TXMPKnownSchema::BasicJobTicket, "xmpBJ", "http://ns.adobe.com/xap/1.0/bj/"},
    {TXMPKnownSchema::DynamicMedia, "xmpDM", "http://ns.adobe.com/xmp/1.0/DynamicMedia/"},
    {TXMPKnownSchema::MediaManagement, "xmpMM", "http://ns.adobe.com/xap/1.0/mm/"},
    {TXMPKnownSchema::PagedText, "xmpTPg", "http://ns.adobe.com/xap/1.0/t/pg/"},
    {TXMPKnownSchema::Rights, "xmpRights", "http://ns.adobe.com/xap/1.0/rights/"},
}};

} // namespace metadata

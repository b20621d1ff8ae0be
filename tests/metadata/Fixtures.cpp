#include "tests/metadata/Fixtures.h"

#include <fmt/core.h>

namespace metadata {

using namespace platform;
using namespace std::string_literals;

MemoryStream StreamOf(std::string_view bytes)
{
    return MemoryStream(Bytes(bytes.begin(), bytes.end()));
}

std::string TextOf(const MemoryStream& stream)
{
    return std::string(AsText(stream.Data()));
}

std::string App1(std::string_view data)
{
    const std::size_t length = data.size() + 2;
    return fmt::format("\xFF\xE1{}{}{}", static_cast<char>(length >> 8), static_cast<char>(length), data);
}

std::string XMPWith(std::string_view descriptions)
{
    return "http://ns.adobe.com/xap/1.0/\0"s +
           fmt::format(R"(<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>
<x:xmpmeta xmlns:x='adobe:ns:meta/'>
 <rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' xmlns:dc='http://purl.org/dc/elements/1.1/'
     xmlns:tiff='http://ns.adobe.com/tiff/1.0/' xmlns:exif='http://ns.adobe.com/exif/1.0/'>
  {}
 </rdf:RDF>
</x:xmpmeta>
<?xpacket end='w'?>)",
                       descriptions);
}

template <class T>
std::string RawBlock::Number(T value) const
{
    Bytes bytes(sizeof value);
    Store(bytes.data(), value, order_);
    return std::string(AsText(bytes));
}

RawBlock::RawBlock(std::endian order)
    : order_(order), tiff_((order == std::endian::big ? "MM" : "II") + Number<std::uint16_t>(42) + Number(8))
{
}

RawBlock& RawBlock::Put(std::size_t offset, std::string_view bytes)
{
    tiff_.resize(std::max(tiff_.size(), offset + bytes.size()));
    tiff_.replace(offset, bytes.size(), bytes);
    return *this;
}

RawBlock& RawBlock::PutDirectory(std::size_t offset, const std::vector<RawEntry>& entries, std::uint32_t next)
{
    std::string bytes = Number(static_cast<std::uint16_t>(entries.size()));
    for (const RawEntry& entry : entries)
        bytes +=
            Number(entry.ID) + Number(entry.Type) + Number(entry.Count) +
            (entry.Inline.empty() ? Number(entry.Value) : (entry.Inline + std::string(3, '\0')).substr(0, 4));
    return Put(offset, bytes + Number(next));
}

std::string RawBlock::Block() const
{
    return "Exif\0\0"s + tiff_;
}

std::string RawBlock::Shorts(std::initializer_list<std::uint16_t> values) const
{
    std::string bytes;
    for (const std::uint16_t value : values)
        bytes += Number(value);
    return bytes;
}

std::string RawBlock::Longs(std::initializer_list<std::uint32_t> values) const
{
    std::string bytes;
    for (const std::uint32_t value : values)
        bytes += Number(value);
    return bytes;
}

} // namespace metadata

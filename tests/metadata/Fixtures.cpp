/*
 * Builds metadata as plain strings for the tests: JPEG segments, XMP packets behind the signature
 * of their segment, and Exif blocks with TIFF directories. The large XMP fixtures prepare a head
 * and a tail, and Filled puts numbered items and one filler between them, so that the result has
 * an exact byte count. RawBlock keeps one TIFF text, into which Put and PutDirectory write at
 * offsets the caller picks; the byte order given at construction holds for its numbers, and Block
 * returns the text behind its header. Texts, offsets and counts go in as given, so the caller
 * answers for their sense.
 */
#include "tests/metadata/Fixtures.h"

#include <fmt/core.h>

#include <functional>

namespace metadata {

using namespace platform;
using namespace std::string_literals;

// The length of the view decides what is copied, so NUL bytes within it reach the stream. A
// literal that holds NULs has to come with the s suffix, since a plain one ends at its first NUL.
MemoryStream StreamOf(std::string_view bytes)
{
    return MemoryStream(Bytes(bytes.begin(), bytes.end()));
}

// Copies the data into a string of its own, which can outlive the stream; the tests return it from
// functions whose stream is local.
std::string TextOf(const MemoryStream& stream)
{
    return std::string(AsText(stream.Data()));
}

std::string App1(std::string_view data)
{
    // The length field of a segment counts its own two bytes but not the marker: two bytes of data
    // give 4. It ends at 65,535, so data may have up to 65,533 bytes.
    const std::size_t length = data.size() + 2;
    // High byte first, as JPEG has it: a length of 4 becomes 00 04. Without the casts to char, fmt
    // would print the numbers as decimal digits.
    return fmt::format("\xFF\xE1{}{}{}", static_cast<char>(length >> 8), static_cast<char>(length), data);
}

// The descriptions go inside rdf:RDF unescaped, so they have to be well-formed elements
// themselves. They can use rdf, dc, tiff and exif; another prefix must be declared by the caller.
std::string XMPWith(std::string_view descriptions)
{
    // The s suffix keeps the NUL that closes the signature; a plain literal would lose it on the
    // way into a string.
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

namespace {

// Counts toward the size that Filled is asked for, since it is the beginning of each head.
std::string Signature()
{
    return "http://ns.adobe.com/xap/1.0/\0"s;
}

// The three bytes in the begin attribute are the UTF-8 byte order mark, where XMPWith leaves that
// attribute empty.
constexpr std::string_view PacketStart = "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>"
                                         "<x:xmpmeta xmlns:x='adobe:ns:meta/' x:xmptk='Image::Toolkit 1.0'>";
constexpr std::string_view PacketEnd = "</x:xmpmeta><?xpacket end='w'?>";
// Keywords and the fixture with quotes declare these on rdf:Description, XMPSegmentDeclaredOnRDF
// on rdf:RDF. The tests depend on that difference, because it decides whether the compact form
// fits.
constexpr std::string_view Namespaces = "xmlns:dc='http://purl.org/dc/elements/1.1/' "
                                        "xmlns:exif='http://ns.adobe.com/exif/1.0/' "
                                        "xmlns:tiff='http://ns.adobe.com/tiff/1.0/' "
                                        "xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/'";
// Tests look for these values between their brackets, as in >640<, and put others of the same
// length there, so the notation must stay as it is.
constexpr std::string_view Dimensions =
    "<exif:PixelXDimension>640</exif:PixelXDimension><exif:PixelYDimension>480</exif:PixelYDimension>";

/// `head`, as many of `item`'s values as fit, and `tail`, brought to `size` bytes by the last
/// item's length; `item(n)` for a negative n is a filler of -n bytes.
std::string Filled(std::size_t size, const std::string& head, const std::string& tail,
                   const std::function<std::string(int)>& item)
{
    std::string body;
    // Tells what an item costs besides its filler: an rdf:li with 100 filler bytes has 117, so 17
    // of them are tags.
    const std::size_t largestFiller = item(-100).size();
    // Room for a filler of 100 bytes stays free behind the values, so the last item never has to
    // be shorter than that. The head, the tail and one such filler must fit into the size, or the
    // unsigned subtraction below would wrap.
    for (int n = 0; head.size() + body.size() + item(n).size() + largestFiller + tail.size() <= size; ++n)
        body += item(n);
    const std::size_t left = size - head.size() - body.size() - tail.size();
    // Takes the wrapping off what is left, so the item fills the gap exactly: with 150 bytes left
    // and 17 of tags, item(-133) returns 133 + 17 = 150 bytes. This holds as long as the wrapping
    // has the same length for any filler.
    const std::string last = item(-static_cast<int>(left - (largestFiller - 100)));
    return head + body + last + tail;
}

// The prefix is XML for further properties, put unescaped between tiff:Software and dc:subject. It
// counts toward the size, so a longer prefix leaves room for fewer keywords.
std::string Keywords(std::size_t size, const std::string& prefix,
                     const std::function<std::string(int)>& keyword)
{
    const std::string head = Signature() + std::string(PacketStart) +
                             "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                             "<rdf:Description rdf:about='' " +
                             std::string(Namespaces) + ">" + std::string(Dimensions) +
                             "<tiff:Software>Firmware</tiff:Software>" + prefix + "<dc:subject><rdf:Bag>";
    const std::string tail = "</rdf:Bag></dc:subject></rdf:Description></rdf:RDF>" + std::string(PacketEnd);
    // Fillers are made here, so the keyword function is asked for numbers from 0 up only. The run
    // of k ends the last keyword, and tests look for it to see that a reader got that far.
    return Filled(size, head, tail, [&](int n) {
        return "<rdf:li>" + (n < 0 ? std::string(-n, 'k') : keyword(n)) + "</rdf:li>";
    });
}

} // namespace

std::string XMPSegmentInJapanese()
{
    // "Red Fuji mirrored in the lake." many times
    std::string instructions;
    // Nine characters of three UTF-8 bytes each make 27 bytes, so 400 rounds give one value of
    // 10,800 bytes.
    for (int n = 0; n < 400; ++n)
        instructions += "\xE6\xB9\x96\xE3\x81\xAB\xE6\x98\xA0\xE3\x82\x8B\xE8\xB5\xA4\xE3\x81\x84"
                        "\xE5\xAF\x8C\xE5\xA3\xAB\xE3\x80\x82";
    // "Mount Fuji's morning", "Fujiyoshida", "Japan"
    return Keywords(
        65533,
        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>\xE5\xAF\x8C\xE5\xA3\xAB\xE5\xB1\xB1\xE3\x81\xAE"
        "\xE6\x9C\x9D</rdf:li></rdf:Alt></dc:title>"
        "<photoshop:Headline>\xE5\xAF\x8C\xE5\xA3\xAB\xE5\xB1\xB1\xE3\x81\xAE\xE6\x9C\x9D</"
        "photoshop:Headline>"
        "<photoshop:City>\xE5\xAF\x8C\xE5\xA3\xAB\xE5\x90\x89\xE7\x94\xB0</photoshop:City>"
        "<photoshop:Country>\xE6\x97\xA5\xE6\x9C\xAC</photoshop:Country>"
        "<photoshop:Credit>Studio North</photoshop:Credit><photoshop:Source>Camera roll</photoshop:Source>"
        "<photoshop:Instructions>" +
            instructions + "</photoshop:Instructions>",
        [](int n) {
            // In Japanese and in English by turns: "Mount Fuji at dawn, mirrored red in the lake"
            return n % 2 ? fmt::format("Mount Fuji at dawn, mirrored red in the lake, photo {}", n)
                         : fmt::format("\xE5\xAF\x8C\xE5\xA3\xAB\xE5\xB1\xB1\xE3\x81\xAE"
                                       "\xE6\x9C\x9D\xE3\x80\x81\xE6\xB9\x96\xE3\x81\xAB"
                                       "\xE6\x98\xA0\xE3\x82\x8B\xE8\xB5\xA4\xE3\x81\x84"
                                       "\xE5\xAF\x8C\xE5\xA3\xAB {}",
                                       n);
        });
}

std::string XMPSegmentWithHierarchicalKeywords()
{
    // Six raw ">" stand in each keyword, which XML allows in text. The number at the end keeps the
    // keywords apart.
    return Keywords(62000, "", [](int n) {
        return fmt::format("Places > Europe > Norway > Vestland > Bergen > Bryggen > Street {}", n);
    });
}

std::string XMPSegmentWithQuotesInAttributes()
{
    // Apostrophes delimit the attributes, so the quotation marks within them need no escaping; an
    // apostrophe in a value would end it early.
    const std::string head = Signature() + std::string(PacketStart) +
                             "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                             "<rdf:Description rdf:about='' " +
                             std::string(Namespaces) +
                             " xmlns:note='http://example.org/notes/1.0/'"
                             " exif:PixelXDimension='640' exif:PixelYDimension='480' tiff:Software='Firmware'"
                             " photoshop:Headline='The \"Blue\" Hour'"
                             " photoshop:Instructions='Credit \"Studio North\", print \"as is\"'";
    // The description is an empty element, so the tail begins by closing its tag, and the items
    // are attributes. XML forbids two attributes of one name in an element, hence the number in
    // note:Line and a name of its own for the filler.
    return Filled(60000, head, "/></rdf:RDF>" + std::string(PacketEnd), [](int n) {
        return n < 0 ? fmt::format(" note:Filler='{}'", std::string(-n, 'q'))
                     : fmt::format(" note:Line{}='She said \"take {}\", then \"again\"'", n, n);
    });
}

// The software text is not escaped. Padding is part of the 65,533 bytes, so 40 blanks take the
// place of 40 bytes of keywords.
std::string XMPSegmentDeclaredOnRDF(std::string_view software, std::size_t padding)
{
    const std::string head =
        Signature() + std::string(PacketStart) +
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' " + std::string(Namespaces) +
        "><rdf:Description rdf:about=''>" + std::string(Dimensions) +
        (software.empty() ? "" : fmt::format("<tiff:Software>{}</tiff:Software>", software)) +
        "<dc:subject><rdf:Bag>";
    // Written out instead of using PacketEnd, because the padding belongs between the closing
    // x:xmpmeta and the closing instruction.
    const std::string tail = "</rdf:Bag></dc:subject></rdf:Description></rdf:RDF></x:xmpmeta>" +
                             std::string(padding, ' ') + "<?xpacket end='w'?>";
    return Filled(65533, head, tail, [](int n) {
        return "<rdf:li>" +
               (n < 0
                    ? std::string(-n, 'k')
                    : fmt::format("Coast near Bergen in the morning fog, keyword {} of the trip north", n)) +
               "</rdf:li>";
    });
}

// The software text must not hold "]]>", which would end the CDATA section; "<" and "&" may stand
// in it as they are.
std::string XMPSegmentWithCDATA(std::size_t size, std::string_view software)
{
    // A route whose stops a raw ">" parts: each takes three bytes more in the compact form.
    std::string route = "Bergen";
    // Five ">" a round make 100 in 20 rounds, so the compact form needs 300 bytes more for this
    // value alone.
    for (int leg = 0; leg < 20; ++leg)
        route += " > Voss > Myrdal > Fl\xC3\xA5m > Gudvangen > Bergen";
    const std::string head = Signature() +
                             "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                             "<x:xmpmeta xmlns:x='adobe:ns:meta/' x:xmptk='Image::Toolkit 1.0'>\n"
                             "  <rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'\n"
                             "      xmlns:dc='http://purl.org/dc/elements/1.1/'\n"
                             "      xmlns:exif='http://ns.adobe.com/exif/1.0/'\n"
                             "      xmlns:tiff='http://ns.adobe.com/tiff/1.0/'\n"
                             "      xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/'>\n"
                             "    <rdf:Description rdf:about=''\n"
                             "        photoshop:City='Bergen'\n"
                             "        photoshop:Headline='Bryggen > Bergen > Norge'\n"
                             "        photoshop:Instructions='" +
                             route +
                             "'>\n"
                             "      <exif:PixelXDimension>640</exif:PixelXDimension>\n"
                             "      <exif:PixelYDimension>480</exif:PixelYDimension>\n" +
                             fmt::format("      <tiff:Software><![CDATA[{}]]></tiff:Software>\n", software) +
                             "      <dc:subject>\n"
                             "        <rdf:Bag>\n"
                             "          <rdf:li>Fjord</rdf:li>\n"
                             // "Sea fog"
                             "          <rdf:li>Havt\xC3\xA5ke</rdf:li>\n"
                             "        </rdf:Bag>\n"
                             "      </dc:subject>\n"
                             "      <dc:description>\n"
                             "        <rdf:Alt>\n"
                             "          <rdf:li xml:lang='x-default'>";
    const std::string tail = "</rdf:li>\n"
                             "        </rdf:Alt>\n"
                             "      </dc:description>\n"
                             "    </rdf:Description>\n"
                             "  </rdf:RDF>\n"
                             "</x:xmpmeta>\n"
                             "<?xpacket end='w'?>";
    // The items are sentences of one long description, not elements, so they have no wrapping and
    // the filler is exactly as long as the gap. The blank after each sentence parts it from the
    // next.
    return Filled(size, head, tail, [](int n) {
        // "Morning over the fjord, the sea fog lifts slowly over the wharf, picture n."
        return n < 0 ? std::string(-n, 'k')
                     : fmt::format("Morgen over fjorden, havt\xC3\xA5ken letter sakte over bryggen, "
                                   "bilde {}. ",
                                   n);
    });
}

// The type decides the width: a std::uint16_t gives two bytes, a std::uint32_t or an int of 32
// bits four. Callers have to pass the type that the field needs.
template <class T>
std::string RawBlock::Number(T value) const
{
    Bytes bytes(sizeof value);
    Store(bytes.data(), value, order_);
    return std::string(AsText(bytes));
}

// Number reads order_, so order_ has to stay declared ahead of tiff_: members are initialised in
// the order of their declaration. The header is 4D 4D 00 2A 00 00 00 08 in big-endian order and 49
// 49 2A 00 08 00 00 00 in little-endian order.
RawBlock::RawBlock(std::endian order)
    : order_(order), tiff_((order == std::endian::big ? "MM" : "II") + Number<std::uint16_t>(42) + Number(8))
{
}

// Offsets count from the "MM" or "II", as TIFF counts them, not from the "Exif" header that Block
// adds. Bytes already there are overwritten, so the order of overlapping calls matters.
RawBlock& RawBlock::Put(std::size_t offset, std::string_view bytes)
{
    // Grows the text but never cuts it, and fills a gap with NULs: two bytes put at offset 10 of a
    // new block give 12 bytes, with zeros at 8 and 9.
    tiff_.resize(std::max(tiff_.size(), offset + bytes.size()));
    tiff_.replace(offset, bytes.size(), bytes);
    return *this;
}

// Takes 2 + 12 × entries + 4 bytes: one entry at offset 8 ends at 26, the first offset free for
// its data. Entries are written in the order given, and a next of 0 ends the chain of directories.
RawBlock& RawBlock::PutDirectory(std::size_t offset, const std::vector<RawEntry>& entries, std::uint32_t next)
{
    std::string bytes = Number(static_cast<std::uint16_t>(entries.size()));
    // Inline bytes are filled up with NULs or cut to the four bytes of the value field, so "N"
    // becomes 4E 00 00 00. They are not turned into the block's byte order; Shorts gives two
    // numbers that are.
    for (const RawEntry& entry : entries)
        bytes +=
            Number(entry.ID) + Number(entry.Type) + Number(entry.Count) +
            (entry.Inline.empty() ? Number(entry.Value) : (entry.Inline + std::string(3, '\0')).substr(0, 4));
    return Put(offset, bytes + Number(next));
}

std::string RawBlock::Block() const
{
    // Six bytes, both NULs included, which the s suffix keeps.
    return "Exif\0\0"s + tiff_;
}

// Two bytes a value, without a count: 1 and 2 give 00 01 00 02 in big-endian order. Suits Put as
// well as the Inline of an entry.
std::string RawBlock::Shorts(std::initializer_list<std::uint16_t> values) const
{
    std::string bytes;
    for (const std::uint16_t value : values)
        bytes += Number(value);
    return bytes;
}

// As Shorts, with four bytes a value, for data that an entry refers to by its offset.
std::string RawBlock::Longs(std::initializer_list<std::uint32_t> values) const
{
    std::string bytes;
    for (const std::uint32_t value : values)
        bytes += Number(value);
    return bytes;
}

} // namespace metadata

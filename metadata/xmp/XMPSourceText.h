// Where the simple properties of a packet stand in its text, so that a value can be rewritten
// there and everything around it kept byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace metadata {

struct TXMPSourceProperty {
    std::string NamespaceURI;
    std::string Name;
    /// The bytes of the value: an element's content or an attribute's, between its quotes.
    std::size_t Begin = 0;
    std::size_t End = 0;
    /// The attribute's quote; none for an element.
    char Quote = 0;
    /// Whether an element's content is nothing but text, references and CDATA sections, so that a
    /// new text can take its place. An empty element has no content to replace.
    bool Replaceable = false;
};

/// The properties of the rdf:Description elements in `xml`, in the order in which the packet reads
/// them: those of each element, its attributes ahead of its children. `xml` must have parsed as
/// well-formed; what this cannot follow gives no properties at all.
std::vector<TXMPSourceProperty> PropertiesInText(std::string_view xml);

} // namespace metadata

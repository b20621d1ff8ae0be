/*
 * Reads, changes and writes XML trees on top of libxml2. Parse gives a document that owns its
 * whole tree, or nothing for input that it refuses. An XmlNode is a bare pointer into such a tree,
 * good only while the document lives and the node has not been freed. Text and attribute values
 * pass through Storable on their way in, and names through SplitName. Serialize leaves the writing
 * to the library, while SerializeCompactly walks the tree with WriteNode and the escaping
 * functions.
 */
#include "platform/base/Xml.h"

#include "platform/base/Checked.h"
#include "platform/base/Handle.h"
#include "platform/base/Utf16.h"

#include <fmt/core.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <new>

namespace platform {
namespace {

// Attributes pass through here as well: xmlAttr begins with the same fields as xmlNode, up to and
// including ns. Later ones, such as properties and nsDef, may be read only from an element.
xmlNode* Native(void* node)
{
    return static_cast<xmlNode*>(node);
}

template <class T>
T* Allocated(T* object)
{
    if (!object)
        throw std::bad_alloc();
    return object;
}

std::string_view View(const xmlChar* text)
{
    return text ? reinterpret_cast<const char*>(text) : "";
}

/// The library has no empty prefix or namespace, only none.
const xmlChar* CharsOrNull(const std::string& text)
{
    return text.empty() ? nullptr : reinterpret_cast<const xmlChar*>(text.c_str());
}

void FreeText(xmlChar* text)
{
    xmlFree(text);
}

using OwnedText = Handle<xmlChar, FreeText>;

/// The library writes out whatever it is given, even what nobody could read back.
std::string Storable(std::string_view text)
{
    // Stray bytes are read as Latin-1 here, so the result is valid UTF-8. Surrogates lie below
    // 0xFFFE, so characters beyond 0xFFFF keep both halves.
    std::u16string characters = ToUtf16(text);
    std::erase_if(characters, [](char16_t c) {
        return (c < u' ' && c != u'\t' && c != u'\n' && c != u'\r') || c >= 0xFFFE;
    });
    return ToUtf8(characters);
}

struct Name {
    std::string Prefix;
    std::string Local;
};

Name SplitName(std::string_view qualifiedName)
{
    const std::string name(qualifiedName);
    // The comparison finds malformed UTF-8 and control characters, among them a zero byte, which
    // would cut the name short for the library. An empty name is passed as null, which the library
    // rejects.
    if (Storable(name) != name || xmlValidateQName(CharsOrNull(name), 0) != 0)
        throw EXmlError(fmt::format("\"{}\" is not a valid XML name", name));
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos)
        return {"", name};
    return {name.substr(0, colon), name.substr(colon + 1)};
}

/// The declaration in force at the element, or a new one on it.
xmlNs* NeedNamespace(xmlNode* element, const std::string& prefix, std::string_view uri)
{
    if (uri.empty())
        return nullptr;
    xmlNs* declaration = xmlSearchNs(element->doc, element, CharsOrNull(prefix));
    // A declaration of an ancestor with another URI is hidden by a new one here. Where the element
    // itself already declares the prefix, xmlNewNs gives null, which ends in the exception below.
    if (!declaration || View(declaration->href) != uri)
        declaration = xmlNewNs(element, CharsOrNull(std::string(uri)), CharsOrNull(prefix));
    if (!declaration)
        throw EXmlError(fmt::format("The prefix \"{}\" stands for another namespace", prefix));
    return declaration;
}

/// Errors of character conversion bypass the parser's options and go to the thread's handlers.
class QuietErrors {
public:
    QuietErrors()
    {
        // The generic parameter fits whether the library's headers declare the error as const or
        // not.
        xmlSetStructuredErrorFunc(nullptr, [](void*, auto) {});
        xmlSetGenericErrorFunc(nullptr, Ignore);
    }
    // Goes back to the library's defaults, not to handlers that were set before.
    ~QuietErrors()
    {
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        xmlSetGenericErrorFunc(nullptr, nullptr);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    static void Ignore(void*, const char*, ...) {}
};

// Takes the place of the parser's handler for a document type. Clearing wellFormed makes the
// library discard what it has built and return null, so Parse gives nothing.
void RefuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* parser = static_cast<xmlParserCtxt*>(context);
    xmlStopParser(parser);
    parser->wellFormed = 0;
}

/// The parser's own option for this guesses, and can eat the start of a value. It limits the
/// nesting, and so this recursion, to 256 levels.
void DropBlanksBetweenElements(xmlNode* element)
{
    // Blanks in an element without child elements may be its value, so they stay: "<a> <b> </b>
    // </a>" becomes "<a><b> </b></a>".
    if (!xmlFirstElementChild(element))
        return;
    for (xmlNode* next = element->children; next;) {
        // The next sibling is fetched first, because the child may be freed below.
        xmlNode* child = std::exchange(next, next->next);
        if (child->type == XML_ELEMENT_NODE) {
            DropBlanksBetweenElements(child);
        } else if (xmlIsBlankNode(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
    }
}

} // namespace

// Escapes only what text requires, so quotes stay as they are. "a]]>b" becomes "a]]&gt;b", while
// "a>b" is unchanged.
std::string EscapedXmlText(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>' && std::string_view(escaped).ends_with("]]"))
            escaped += "&gt;"; // "]]>" may not stand in text
        else if (c == '\r')
            escaped += "&#13;"; // the reader would turn a raw one into a line feed
        else
            escaped += c;
    }
    return escaped;
}

// The quote must be the one that will enclose the value, either double or single; the other kind
// stays raw.
std::string EscapedXmlAttribute(std::string_view value, char quote)
{
    std::string escaped;
    escaped.reserve(value.size());
    for (const char c : value) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == quote)
            escaped += c == '"' ? "&quot;" : "&apos;";
        else if (c == '>')
            escaped += "&gt;"; // XML allows it, but some readers end the tag there
        // The reader turns raw white space of these kinds into blanks.
        else if (c == '\t')
            escaped += "&#9;";
        else if (c == '\n')
            escaped += "&#10;";
        else if (c == '\r')
            escaped += "&#13;";
        else
            escaped += c;
    }
    return escaped;
}

bool XmlNode::IsElement() const
{
    return Native(node_)->type == XML_ELEMENT_NODE;
}

// CDATA sections in parsed input count too, since Parse has the library turn them into plain text
// nodes.
bool XmlNode::IsText() const
{
    return Native(node_)->type == XML_TEXT_NODE;
}

bool XmlNode::IsAttribute() const
{
    return Native(node_)->type == XML_ATTRIBUTE_NODE;
}

// The parent of the root is the document's own node, which is not an element.
XmlNode XmlNode::Parent() const
{
    return XmlNode(Native(node_)->parent);
}

std::vector<XmlNode> XmlNode::Children() const
{
    std::vector<XmlNode> children;
    for (xmlNode* child = Native(node_)->children; child; child = child->next)
        children.push_back(XmlNode(child));
    return children;
}

std::vector<XmlNode> XmlNode::ChildElements() const
{
    std::vector<XmlNode> elements = Children();
    std::erase_if(elements, [](XmlNode child) { return !child.IsElement(); });
    return elements;
}

// Namespace declarations are not among these; the library keeps them in a separate list, which
// DeclaresNamespaces looks at.
std::vector<XmlNode> XmlNode::Attributes() const
{
    std::vector<XmlNode> attributes;
    if (IsElement())
        for (xmlAttr* attribute = Native(node_)->properties; attribute; attribute = attribute->next)
            attributes.push_back(XmlNode(attribute));
    return attributes;
}

bool XmlNode::DeclaresNamespaces() const
{
    return IsElement() && Native(node_)->nsDef;
}

std::string_view XmlNode::LocalName() const
{
    return View(Native(node_)->name);
}

std::string_view XmlNode::Prefix() const
{
    return Native(node_)->ns ? View(Native(node_)->ns->prefix) : "";
}

std::string XmlNode::QualifiedName() const
{
    return Prefix().empty() ? std::string(LocalName()) : fmt::format("{}:{}", Prefix(), LocalName());
}

std::string_view XmlNode::NamespaceUri() const
{
    return Native(node_)->ns ? View(Native(node_)->ns->href) : "";
}

std::string XmlNode::Text() const
{
    // The library joins the text of all descendants in a new string. Its owner lives until the end
    // of the statement, long enough for the copy.
    return std::string(View(OwnedText(xmlNodeGetContent(Native(node_))).get()));
}

// An element loses all its children here, and each XmlNode that points to one of them becomes
// invalid.
void XmlNode::SetText(std::string_view text)
{
    if (IsAttribute()) {
        // The same attribute, with a new value as it stands, like SetAttribute's.
        xmlNode* attribute = Native(node_);
        Allocated(
            xmlSetNsProp(attribute->parent, attribute->ns, attribute->name, CharsOrNull(Storable(text))));
        return;
    }
    // Setting an element's content in one step would take every "&" for the start of an entity.
    xmlNodeSetContent(Native(node_), reinterpret_cast<const xmlChar*>(""));
    // This call takes the text literally. An empty text arrives as null and adds nothing, which
    // leaves the element empty.
    xmlNodeAddContent(Native(node_), CharsOrNull(Storable(text)));
}

std::optional<std::string> XmlNode::Attribute(std::string_view uri, std::string_view localName) const
{
    // An empty URI is passed as null and finds only an attribute without a namespace. A missing
    // attribute gives nothing, an empty one an empty string.
    const OwnedText value(
        xmlGetNsProp(Native(node_), CharsOrNull(std::string(localName)), CharsOrNull(std::string(uri))));
    return value ? std::optional<std::string>(View(value.get())) : std::nullopt;
}

// An attribute with the same namespace and local name gets the new value, so no duplicate arises.
// The name is checked before the tree is touched.
void XmlNode::SetAttribute(std::string_view uri, std::string_view qualifiedName, std::string_view value)
{
    const Name name = SplitName(qualifiedName);
    xmlNs* space = NeedNamespace(Native(node_), name.Prefix, uri);
    Allocated(xmlSetNsProp(Native(node_), space, CharsOrNull(name.Local), CharsOrNull(Storable(value))));
}

void XmlNode::RemoveAttributesOutside(std::string_view keptUri)
{
    Require(IsElement(), "attributes belong to an element");
    for (xmlAttr* next = Native(node_)->properties; next;) {
        xmlAttr* attribute = std::exchange(next, next->next);
        // Attributes without a namespace go as well. Namespace declarations are not in this list
        // and stay.
        if (!attribute->ns || View(attribute->ns->href) != keptUri)
            xmlRemoveProp(attribute);
    }
}

void XmlNode::DeclareNamespace(std::string_view prefix, std::string_view uri)
{
    xmlNode* element = Native(node_);
    const std::string name(prefix);
    const xmlNs* inForce = xmlSearchNs(element->doc, element, CharsOrNull(name));
    // If the prefix stands for another URI here, nothing is declared. If an ancestor declares the
    // same pair, the element still gets a declaration of its own.
    if (!inForce || View(inForce->href) == uri)
        xmlNewNs(element, CharsOrNull(std::string(uri)), CharsOrNull(name));
}

XmlNode XmlNode::AppendElement(std::string_view uri, std::string_view qualifiedName)
{
    const Name name = SplitName(qualifiedName);
    // The element is attached before its namespace is looked up, because the search for a
    // declaration climbs through the parents.
    xmlNode* element = Allocated(xmlNewChild(Native(node_), nullptr, CharsOrNull(name.Local), nullptr));
    // Without a namespace given, xmlNewChild takes over the parent's. This sets the right one, or
    // none for an empty URI.
    xmlSetNs(element, NeedNamespace(element, name.Prefix, uri));
    return XmlNode(element);
}

XmlNode XmlNode::AppendText(std::string_view text)
{
    xmlNode* added = Allocated(xmlNewDocText(Native(node_)->doc, CharsOrNull(Storable(text))));
    // If the last child is already text, the library appends to it and frees the added node, so
    // only the returned pointer may be used: "a" and then "b" make one node "ab".
    return XmlNode(Allocated(xmlAddChild(Native(node_), added)));
}

// Unlinking comes first, since freeing alone would leave the neighbours pointing at the node.
// Afterwards this XmlNode, its copies and those of its descendants are invalid.
void XmlNode::Remove()
{
    xmlUnlinkNode(Native(node_));
    xmlFreeNode(Native(node_));
}

// Takes over the tree; freeing it ends all nodes that were obtained from it.
XmlDocument::XmlDocument(void* document)
    : document_(document, [](void* owned) { xmlFreeDoc(static_cast<xmlDoc*>(owned)); })
{
}

std::optional<XmlDocument> XmlDocument::Parse(ByteView xml)
{
    if (xml.empty())
        return std::nullopt;
    xmlInitParser();
    const QuietErrors quiet;
    const Handle<xmlParserCtxt, xmlFreeParserCtxt> parser(Allocated(xmlNewParserCtxt()));
    // Has to be in place before reading starts.
    parser->sax->internalSubset = RefuseDocumentType;

    constexpr int Options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    xmlDoc* parsed = xmlCtxtReadMemory(parser.get(), reinterpret_cast<const char*>(xml.data()),
                                       CheckedCast<int>(xml.size()), nullptr, nullptr, Options);
    // Owned from here on, so that the tree is freed on each way out.
    XmlDocument document(parsed);
    xmlNode* root = xmlDocGetRootElement(parsed);
    // Malformed input and a refused document type both leave a null document, which has no root.
    if (!root)
        return std::nullopt;
    DropBlanksBetweenElements(root);
    return document;
}

XmlNode XmlDocument::Root() const
{
    return XmlNode(xmlDocGetRootElement(static_cast<xmlDoc*>(document_.get())));
}

namespace {

/// The quote that needs fewer escapes, and the double one where both need as many.
char QuoteFor(std::string_view value)
{
    // The value say "hi" holds two double quotes and no single one, so it is enclosed in single
    // quotes and needs no escape.
    return std::ranges::count(value, '"') > std::ranges::count(value, '\'') ? '\'' : '"';
}

void WriteAttribute(std::string& xml, std::string_view qualifiedName, std::string_view value)
{
    const char quote = QuoteFor(value);
    xml += ' ';
    xml += qualifiedName;
    xml += '=';
    xml += quote;
    xml += EscapedXmlAttribute(value, quote);
    xml += quote;
}

std::string QualifiedNameOf(const xmlNs* space, const xmlChar* name)
{
    return space && space->prefix ? fmt::format("{}:{}", View(space->prefix), View(name))
                                  : std::string(View(name));
}

/// The nesting is as deep as the parser allows, 256 levels, or as what the program builds.
void WriteNode(std::string& xml, const xmlNode* node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE: {
        const std::string name = QualifiedNameOf(node->ns, node->name);
        xml += '<';
        xml += name;
        // Declarations are not in the attribute list and need a loop of their own; without it,
        // prefixes in the output would have no meaning.
        for (const xmlNs* space = node->nsDef; space; space = space->next)
            WriteAttribute(xml, space->prefix ? fmt::format("xmlns:{}", View(space->prefix)) : "xmlns",
                           View(space->href));
        for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
            WriteAttribute(xml, QualifiedNameOf(attribute->ns, attribute->name),
                           View(OwnedText(xmlNodeListGetString(node->doc, attribute->children, 1)).get()));
        if (!node->children) {
            xml += "/>";
            return;
        }
        xml += '>';
        for (const xmlNode* child = node->children; child; child = child->next)
            WriteNode(xml, child);
        xml += fmt::format("</{}>", name);
        return;
    }
    case XML_TEXT_NODE:
        xml += EscapedXmlText(View(node->content));
        return;
    case XML_CDATA_SECTION_NODE:
        xml += fmt::format("<![CDATA[{}]]>", View(node->content));
        return;
    case XML_COMMENT_NODE:
        xml += fmt::format("<!--{}-->", View(node->content));
        return;
    case XML_PI_NODE:
        // The blank is written only when content follows the name.
        xml += node->content && *node->content
                   ? fmt::format("<?{} {}?>", View(node->name), View(node->content))
                   : fmt::format("<?{}?>", View(node->name));
        return;
    default:
        // Without a document type there are no entities, and nothing else stands in a document.
        throw EXmlError("The XML document cannot be written");
    }
}

/// What `write` puts into the writer, as UTF-8.
template <class Write>
Bytes Serialized(Write write)
{
    const QuietErrors quiet;
    const Handle<xmlBuffer, xmlBufferFree> buffer(Allocated(xmlBufferCreate()));
    // The writer is freed by xmlSaveClose alone, so `write` has to report failure through its
    // result and must not throw.
    xmlSaveCtxt* writer = Allocated(xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL));
    const bool written = write(writer);
    // Closing stands first in the condition so that it happens even after a failed write. It also
    // flushes the writer, without which the buffer could be incomplete.
    if (xmlSaveClose(writer) < 0 || !written)
        throw EXmlError("The XML document cannot be written");

    const xmlChar* content = xmlBufferContent(buffer.get());
    return {content, content + xmlBufferLength(buffer.get())};
}

} // namespace

Bytes XmlDocument::Serialize() const
{
    return Serialized(
        [&](xmlSaveCtxt* writer) { return xmlSaveDoc(writer, static_cast<xmlDoc*>(document_.get())) >= 0; });
}

// Comments and processing instructions beside the root are written as well, with nothing between
// them. There is no XML declaration, and the bytes are UTF-8, as the library stores its text.
Bytes XmlDocument::SerializeCompactly() const
{
    std::string xml;
    for (const xmlNode* node = static_cast<xmlDoc*>(document_.get())->children; node; node = node->next)
        WriteNode(xml, node);
    return Bytes(xml.begin(), xml.end());
}

} // namespace platform

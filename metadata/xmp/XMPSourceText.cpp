/*
 * Finds the byte range of each property value in a packet by walking its text tag by tag, without
 * building a tree. PropertiesInText drives the walk: Scanner moves over the markup, Namespaces
 * resolves prefixes, and RoleOf places each start tag by the element that encloses it. Two stacks
 * move together, the open elements and the namespace declarations, and an end tag unwinds both.
 * The names held during the walk are views into the packet text, while the results own their
 * strings. Anything that cannot be followed discards the whole result, so a caller gets no partial
 * list.
 */
#include "metadata/xmp/XMPSourceText.h"

#include "metadata/xmp/XMPNamespaces.h"
#include "platform/base/Text.h"
#include "platform/base/Xml.h"

#include <optional>
#include <ranges>
#include <utility>

namespace metadata {

using namespace platform;

namespace {

// Begin is the offset just past the opening quote and End that of the closing quote, so an empty
// value has Begin equal to End.
struct Attribute {
    std::string_view Name;
    std::size_t Begin;
    std::size_t End;
    char Quote;
};

struct StartTag {
    std::string_view Name;
    std::vector<Attribute> Attributes;
    bool Empty = false;
};

/// Where an open element stands in the packet's structure.
enum class Role : std::uint8_t { Root, RDF, Description, Property, Other };

struct Open {
    std::string_view Name;
    Role Kind;
    std::size_t Declarations; ///< How many namespace declarations were in force before it.
    std::size_t Property;     ///< For a property, its index in the result.
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// "dc:title" gives "dc"; a name without a colon gives an empty prefix, which Resolve takes as the
// default namespace.
std::string_view PrefixOf(std::string_view name)
{
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? "" : name.substr(0, colon);
}

std::string_view LocalNameOf(std::string_view name)
{
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

/// Reads well-formed XML as far as tags, so that it knows where each value stands.
class Scanner {
public:
    explicit Scanner(std::string_view xml) : xml_(xml) {}

    bool AtEnd() const { return at_ >= xml_.size(); }
    std::size_t At() const { return at_; }
    // The position never passes the end of the text, which keeps substr from throwing; at the very
    // end nothing matches.
    bool Next(std::string_view text) const { return xml_.substr(at_).starts_with(text); }

    /// Past the next `text`; false where there is none.
    bool SkipPast(std::string_view text)
    {
        // The position stays put when the search fails.
        const std::size_t found = xml_.find(text, at_);
        if (found == std::string_view::npos)
            return false;
        at_ = found + text.size();
        return true;
    }

    // With no further '<', find gives npos, the largest value, and min turns that into the end of
    // the text.
    void SkipText() { at_ = std::min(xml_.find('<', at_), xml_.size()); }

    /// At "</": the name of the end tag, and past it.
    std::optional<std::string_view> EndTag()
    {
        at_ += 2;
        const std::string_view name = Name();
        // White space may stand between the name and '>' in an end tag, as in "</a >".
        SkipSpace();
        if (!Next(">"))
            return std::nullopt;
        ++at_;
        return name;
    }

    /// At "<" and a name.
    std::optional<StartTag> Start()
    {
        ++at_;
        StartTag tag{Name(), {}};
        for (;;) {
            SkipSpace();
            if (Next("/>") || Next(">")) {
                tag.Empty = Next("/>");
                at_ += tag.Empty ? 2 : 1;
                return tag;
            }
            const std::string_view name = Name();
            SkipSpace();
            // An empty name means a character that can't begin an attribute, such as a '/' without
            // '>'. Stopping here also keeps the loop from running on at the end of the text.
            if (name.empty() || !Next("="))
                return std::nullopt;
            ++at_;
            SkipSpace();
            if (AtEnd() || (xml_[at_] != '"' && xml_[at_] != '\''))
                return std::nullopt;
            const char quote = xml_[at_++];
            const std::size_t begin = at_;
            // Only the same quote ends the value, so the other kind of quote or a '>' inside it is
            // passed over.
            const std::size_t end = xml_.find(quote, begin);
            if (end == std::string_view::npos)
                return std::nullopt;
            tag.Attributes.push_back({name, begin, end, quote});
            at_ = end + 1;
        }
    }

private:
    void SkipSpace()
    {
        while (!AtEnd() && IsSpace(xml_[at_]))
            ++at_;
    }

    // Stops at white space, '/', '>', '=' or the end of the text, and gives an empty view when it
    // already stands at one of these.
    std::string_view Name()
    {
        const std::size_t begin = at_;
        while (!AtEnd() && !IsSpace(xml_[at_]) && xml_[at_] != '/' && xml_[at_] != '>' && xml_[at_] != '=')
            ++at_;
        return xml_.substr(begin, at_ - begin);
    }

    std::string_view xml_;
    std::size_t at_ = 0;
};

bool IsDeclaration(std::string_view name)
{
    return name == "xmlns" || name.starts_with("xmlns:");
}

/// Namespace declarations in force, the innermost last.
class Namespaces {
public:
    // Count is taken before an element's declarations are added, and Drop with that number takes
    // them away again when the element ends.
    std::size_t Count() const { return declared_.size(); }
    void Drop(std::size_t count) { declared_.resize(count); }

    void Declare(const std::vector<Attribute>& attributes, std::string_view xml)
    {
        for (const Attribute& attribute : attributes) {
            // The 6 is the length of "xmlns:", so "xmlns:dc" declares "dc"; a plain "xmlns" is
            // kept under the empty prefix.
            if (IsDeclaration(attribute.Name))
                declared_.emplace_back(attribute.Name == "xmlns" ? "" : attribute.Name.substr(6),
                                       xml.substr(attribute.Begin, attribute.End - attribute.Begin));
        }
    }

    /// None where the prefix is declared nowhere. The URI is taken as written: one with
    /// references in it finds no property, which leaves that property unchanged.
    std::optional<std::string_view> Resolve(std::string_view prefix) const
    {
        // XML binds this prefix without any declaration.
        if (prefix == "xml")
            return XmlNode::XmlNamespace;
        // Searching from the innermost declaration outwards lets an inner one hide an outer one of
        // the same prefix.
        for (const auto& [declared, uri] : std::views::reverse(declared_))
            if (declared == prefix)
                return uri;
        // A name without a prefix and without a default namespace is valid and belongs to no
        // namespace, unlike an undeclared prefix.
        if (prefix.empty())
            return "";
        return std::nullopt;
    }

private:
    std::vector<std::pair<std::string_view, std::string_view>> declared_;
};

/// What an element is, from where it stands and what its name means.
Role RoleOf(const std::vector<Open>& open, std::string_view name, std::string_view uri, bool& rdfSeen)
{
    if (open.empty())
        return Role::Root;
    const Role parent = open.back().Kind;
    // The exchange runs only once the name has matched, so the first rdf:RDF below the outermost
    // element is taken and a later one becomes Other, along with everything in it.
    if (parent == Role::Root && name == "rdf:RDF" && !std::exchange(rdfSeen, true))
        return Role::RDF;
    if (parent == Role::RDF && EqualsIgnoringCase(uri, RDFNamespace) &&
        EqualsIgnoringCase(name, "rdf:Description"))
        return Role::Description;
    // Only direct children of a description become properties; their own children fall through to
    // Other, and so does a child without a namespace.
    if (parent == Role::Description && !uri.empty())
        return Role::Property;
    return Role::Other;
}

/// The attributes of an rdf:Description that the packet reads as properties.
void AddAttributeProperties(const StartTag& tag, const Namespaces& namespaces,
                            std::vector<TXMPSourceProperty>& found, bool& understood)
{
    for (const Attribute& attribute : tag.Attributes) {
        if (IsDeclaration(attribute.Name))
            continue;
        const std::string_view prefix = PrefixOf(attribute.Name);
        // The default namespace does not apply to attributes, so one without a prefix gets an
        // empty URI here instead of going through Resolve.
        const std::optional<std::string_view> uri = prefix.empty() ? "" : namespaces.Resolve(prefix);
        if (!uri) {
            understood = false;
            return;
        }
        // This leaves out attributes such as rdf:about and xml:lang, which describe the element
        // and are not properties.
        if (uri->empty() || *uri == RDFNamespace || *uri == XmlNode::XmlNamespace)
            continue;
        // An attribute value cannot contain markup, so it is replaceable from the start.
        found.push_back({std::string(*uri), std::string(LocalNameOf(attribute.Name)), attribute.Begin,
                         attribute.End, attribute.Quote, true});
    }
}

} // namespace

std::vector<TXMPSourceProperty> PropertiesInText(std::string_view xml)
{
    std::vector<TXMPSourceProperty> found;
    std::vector<Open> open;
    Namespaces namespaces;
    Scanner scanner(xml);
    bool rdfSeen = false;
    bool understood = true;
    // Anything but text, references and CDATA sections inside a property element makes its content
    // more than a value.
    const auto markedInsideProperty = [&] {
        // The whole stack is searched because the property may lie several levels above the markup
        // just met.
        for (const Open& element : open)
            if (element.Kind == Role::Property)
                found[element.Property].Replaceable = false;
    };

    while (understood && !scanner.AtEnd()) {
        // The order of these tests matters: "<!--" and "<![CDATA[" also begin with "<!", and every
        // one of them begins with '<', so the longer openings come first.
        if (!scanner.Next("<")) {
            scanner.SkipText();
        } else if (scanner.Next("<!--")) {
            markedInsideProperty();
            understood = scanner.SkipPast("-->");
        } else if (scanner.Next("<![CDATA[")) {
            // Its content is text like any other, which the parser joins to the text around it.
            understood = scanner.SkipPast("]]>");
        } else if (scanner.Next("<?")) {
            markedInsideProperty();
            understood = scanner.SkipPast("?>");
        } else if (scanner.Next("<!")) {
            understood = false; // a document type, which the parser refuses anyway
        } else if (scanner.Next("</")) {
            // Taken before the tag is read, because the value ends where its end tag begins. In
            // "<dc:format>a</dc:format>" at offset 0, Begin is 11 and End is 12.
            const std::size_t tagStart = scanner.At();
            const std::optional<std::string_view> name = scanner.EndTag();
            understood = name && !open.empty() && *name == open.back().Name;
            if (!understood)
                break;
            if (open.back().Kind == Role::Property)
                found[open.back().Property].End = tagStart;
            namespaces.Drop(open.back().Declarations);
            open.pop_back();
        } else {
            // This comes before the new element is pushed, so a start tag marks the property
            // around it but not itself.
            markedInsideProperty();
            const std::optional<StartTag> tag = scanner.Start();
            if (!tag) {
                understood = false;
                break;
            }
            // An element may use a prefix that it declares itself, so its declarations are added
            // before its name is resolved, and the count is taken before both.
            const std::size_t declarations = namespaces.Count();
            namespaces.Declare(tag->Attributes, xml);
            const std::optional<std::string_view> uri = namespaces.Resolve(PrefixOf(tag->Name));
            if (!uri) {
                understood = false;
                break;
            }
            const Role role = RoleOf(open, tag->Name, *uri, rdfSeen);
            // Attributes are added here, before any child is read, which puts them ahead of the
            // child elements in the result.
            if (role == Role::Description)
                AddAttributeProperties(*tag, namespaces, found, understood);
            std::size_t property = 0;
            if (role == Role::Property) {
                // An index stays good while the vector grows, where a pointer or reference would
                // not.
                property = found.size();
                // End is provisional and is set when the end tag is met. An empty element has no
                // end tag, so its range stays empty and it is not replaceable.
                found.push_back({std::string(*uri), std::string(LocalNameOf(tag->Name)), scanner.At(),
                                 scanner.At(), 0, !tag->Empty});
            }
            // No end tag will come to unwind an empty element, so its declarations go at once and
            // it is never pushed.
            if (tag->Empty)
                namespaces.Drop(declarations);
            else
                open.push_back({tag->Name, role, declarations, property});
        }
    }
    // An element still open at the end of the text also voids the result.
    if (!understood || !open.empty())
        return {};
    return found;
}

} // namespace metadata

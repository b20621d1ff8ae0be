/*
 * Presents one XML element or attribute as an XMP property with a kind, a value and possibly
 * sub-properties. The kind is worked out from the XML on construction; sub-properties are read
 * from the value node when first needed. From then on the list and the document are changed
 * together, since each entry refers to its own node. Changing the kind rebuilds the content, so a
 * value is written after the kind is set.
 */
#include "metadata/xmp/XMPProperty.h"

#include "metadata/ReaderWriter.Exif.Consts.h"
#include "metadata/xmp/XMPNamespaces.h"
#include "platform/base/Checked.h"
#include "platform/base/Text.h"

#include <fmt/format.h>

namespace metadata {

using namespace platform;
using enum TXMPValueKind;

namespace {

constexpr std::string_view ItemName = "rdf:li";
constexpr std::string_view DefaultLanguage = "x-default";

/// The element that holds the sub-properties, by kind.
constexpr std::array<std::string_view, 5> ContainerNames{"", "rdf:Description", "rdf:Alt", "rdf:Bag",
                                                         "rdf:Seq"};

// The position in ContainerNames is the numeric value of the kind, so the names must keep the
// order of the enumerators: rdf:Bag, at index 3, gives the kind with value 3. An element of any
// other name counts as a simple value.
TXMPValueKind KindHeldBy(XmlNode container)
{
    const auto* found = std::ranges::find(ContainerNames, container.QualifiedName());
    return found == ContainerNames.end() ? vkSimple
                                         : static_cast<TXMPValueKind>(found - ContainerNames.begin());
}

// A structure's members go by their element names, an alternative's items by their language. Items
// of the other arrays have no name.
bool HasNamedMembers(TXMPValueKind kind)
{
    return kind == vkStructure || kind == vkAlternative;
}

void RequireNameFor(TXMPValueKind kind, std::string_view name)
{
    if (name.empty() && HasNamedMembers(kind))
        throw EInvalidXMPOperation("Sub-properties must be named");
}

std::optional<std::string> LanguageOf(XmlNode item)
{
    return item.Attribute(XmlNode::XmlNamespace, "lang");
}

// In a structure every child element is a member. Arrays take only rdf:li, and an alternative
// skips an item without xml:lang, as it could not be found by name; what is skipped stays in the
// document.
bool IsSubPropertyOf(TXMPValueKind kind, XmlNode element)
{
    return kind == vkStructure ||
           (element.QualifiedName() == ItemName && (kind != vkAlternative || LanguageOf(element)));
}

} // namespace

// Sub-properties keep a pointer to their parent and ask it for its kind, so a parent must stay at
// its address while they exist.
TXMPProperty::TXMPProperty(const TXMPUpdatePolicy& policy, XmlNode element, const TXMPProperty* parent)
    : policy_(policy), element_(element), parent_(parent)
{
    WorkOutKind();
}

void TXMPProperty::WorkOutKind()
{
    // A simple property written as an attribute of its rdf:Description is its own value.
    if (element_.IsAttribute()) {
        valueNode_ = element_;
        return;
    }
    // The short form of a structure, in which the members stand directly inside the property.
    if (!IsArrayItem() && element_.Attribute(RDFNamespace, "parseType") == "Resource") {
        // Here the value node is the property element itself, so new members are appended straight
        // to it. ResetTo tests for this case.
        kind_ = vkStructure;
        valueNode_ = element_;
        return;
    }
    // The first text or element child decides. For an array item, child elements are passed over,
    // so only text gives it a value. If nothing decides, kind_ keeps its initial value and there
    // is no value node.
    for (const XmlNode child : element_.Children()) {
        if (child.IsText() || (child.IsElement() && !IsArrayItem())) {
            kind_ = child.IsText() ? vkSimple : KindHeldBy(child);
            valueNode_ = child;
            return;
        }
    }
}

bool TXMPProperty::IsArrayItem() const
{
    return parent_ && parent_->kind_ != vkStructure;
}

std::string TXMPProperty::GetName() const
{
    if (!IsArrayItem())
        return std::string(element_.LocalName());
    return parent_->kind_ == vkAlternative ? LanguageOf(element_).value_or("") : "";
}

void TXMPProperty::SetKind(TXMPValueKind kind)
{
    Require(kind <= vkSequence, "a known kind of XMP value");
    if (kind == kind_)
        return;
    if (kind == vkSimple) {
        // Read before ResetTo destroys the content: a bag of a and b becomes the text "a,b". The
        // members of a structure are not carried over, as it has no single value.
        const std::string text = ReadValue();
        ResetTo(kind);
        WriteValue(text);
        return;
    }

    // Names are checked for all sub-properties before anything is reset, so a bag with items that
    // is to become a structure throws and stays as it was.
    std::vector<std::pair<std::string, std::string>> kept;
    for (TXMPProperty& subProperty : *this) {
        RequireNameFor(kind, subProperty.GetName());
        kept.emplace_back(subProperty.GetName(), subProperty.ReadValue());
    }
    ResetTo(kind);
    for (const auto& [name, value] : kept)
        AddSubProperty(name).WriteValue(value);
}

void TXMPProperty::ResetTo(TXMPValueKind kind)
{
    // The entries refer to nodes that are about to go, so they are dropped first.
    subProperties_.clear();
    if (element_.IsAttribute()) {
        // Only an element holds anything but text.
        XmlNode element = element_.Parent().AppendElement(element_.NamespaceUri(), element_.QualifiedName());
        element_.Remove();
        element_ = element;
    } else if (valueNode_ == element_) {
        // Removing the value node would remove the property itself here, so it is only emptied.
        element_.SetText("");
    } else if (valueNode_) {
        valueNode_->Remove();
    }
    // From here on the old node must not be used. A simple property stays without one until
    // WriteValue appends the text.
    valueNode_.reset();
    // A value can also be spelled as attributes, and RDF forbids those beside the new content.
    element_.RemoveAttributesOutside(XmlNode::XmlNamespace);

    kind_ = kind;
    if (kind != vkSimple)
        valueNode_ = element_.AppendElement(RDFNamespace, ContainerNames[static_cast<std::size_t>(kind)]);
}

std::string TXMPProperty::ReadValue(std::string_view defaultValue)
{
    if (kind_ == vkAlternative)
        return GetNamedSubProperty(DefaultLanguage).ReadValue(defaultValue);
    if (kind_ == vkBag || kind_ == vkSequence)
        return JoinItems(defaultValue);
    return kind_ == vkSimple && valueNode_ ? valueNode_->Text() : std::string(defaultValue);
}

// An alternative takes the text in its x-default item, a bag or sequence splits it into items, and
// a structure throws.
void TXMPProperty::WriteValue(std::string_view text)
{
    if (kind_ == vkStructure)
        throw EInvalidXMPOperation("Cannot assign a single value to a structure property");
    if (kind_ == vkAlternative)
        GetNamedSubProperty(DefaultLanguage).WriteValue(text);
    else if (kind_ != vkSimple)
        SplitIntoItems(text);
    else if (valueNode_)
        valueNode_->SetText(text);
    else
        valueNode_ = element_.AppendText(text);
}

std::string TXMPProperty::JoinItems(std::string_view defaultValue)
{
    // The count is asked for first because that call loads the list, which is then used directly.
    // A single item is read with the default, several are joined: a, b and c give "a,b,c".
    if (GetSubPropertyCount() <= 1)
        return subProperties_.empty() ? std::string(defaultValue)
                                      : subProperties_.front().ReadValue(defaultValue);
    std::vector<std::string> values;
    for (TXMPProperty& item : subProperties_)
        values.push_back(item.ReadValue());
    return fmt::to_string(fmt::join(values, ","));
}

// Splits at commas and semicolons: "a,b;c" gives three items. A separator at the end adds no empty
// item, one at the start does, and an empty text removes all items.
void TXMPProperty::SplitIntoItems(std::string_view text)
{
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        parts.push_back(text.substr(0, text.find_first_of(",;")));
        text.remove_prefix(std::min(parts.back().size() + 1, text.size()));
    }
    // Resizing first reuses the items that are there and makes the list as long as the parts, so
    // the iterator below cannot run past them.
    SetSubPropertyCount(CheckedCast<int>(parts.size()));
    auto part = parts.begin();
    for (TXMPProperty& item : subProperties_)
        item.WriteValue(*part++);
}

TXMPPropertyList& TXMPProperty::LoadSubProperties()
{
    // The flag is set on the first call even if nothing is loaded, so the document is walked at
    // most once.
    if (!std::exchange(subPropertiesLoaded_, true) && SupportsSubProperties() && valueNode_)
        for (const XmlNode child : valueNode_->ChildElements())
            if (IsSubPropertyOf(kind_, child))
                subProperties_.emplace_back(policy_, child, this);
    return subProperties_;
}

void TXMPProperty::RequireSubProperties() const
{
    if (!SupportsSubProperties())
        throw EInvalidXMPOperation("Property type does not support sub-properties");
}

int TXMPProperty::GetSubPropertyCount()
{
    return static_cast<int>(LoadSubProperties().size());
}

void TXMPProperty::SetSubPropertyCount(int count)
{
    count = std::max(count, 0);
    // This comes before the check of the kind, so asking for 0 on a property that has no
    // sub-properties does not throw.
    if (count == GetSubPropertyCount())
        return;
    RequireSubProperties();
    while (GetSubPropertyCount() > count) {
        subProperties_.back().element_.Remove();
        subProperties_.pop_back();
    }
    while (GetSubPropertyCount() < count)
        AppendSubProperty(kind_ == vkStructure ? "NewSubProperty" : "");
}

TXMPProperty& TXMPProperty::GetSubProperty(int index)
{
    return At(LoadSubProperties(), index);
}

// Member names must match exactly, languages regardless of case, so "en-us" finds "en-US". In a
// bag or sequence nothing is ever found.
TXMPProperty* TXMPProperty::FindSubProperty(std::string_view name)
{
    for (TXMPProperty& subProperty : *this) {
        if ((kind_ == vkStructure && subProperty.GetName() == name) ||
            (kind_ == vkAlternative && EqualsIgnoringCase(subProperty.GetName(), name)))
            return &subProperty;
    }
    return nullptr;
}

TXMPProperty& TXMPProperty::AddSubProperty(std::string_view name)
{
    RequireSubProperties();
    RequireNameFor(kind_, name);
    TXMPProperty& added = AppendSubProperty(name);
    if (!HasNamedMembers(kind_))
        added.element_.SetAttribute(XmlNode::XmlNamespace, "xml:lang", name);
    return added;
}

TXMPProperty& TXMPProperty::AppendSubProperty(std::string_view name)
{
    // The list must be loaded before the new element is appended; otherwise loading would pick
    // that element up and it would be listed twice.
    TXMPPropertyList& list = LoadSubProperties();
    XmlNode container = valueNode_.value_or(element_);
    if (kind_ == vkStructure) {
        // A member takes the namespace and prefix of its property: in one with the prefix exif,
        // Fired becomes exif:Fired.
        const std::string_view prefix = element_.Prefix();
        const std::string member = fmt::format("{}{}{}", prefix, prefix.empty() ? "" : ":", name);
        return list.emplace_back(policy_, container.AppendElement(element_.NamespaceUri(), member), this);
    }
    XmlNode item = container.AppendElement(RDFNamespace, ItemName);
    if (kind_ == vkAlternative)
        item.SetAttribute(XmlNode::XmlNamespace, "xml:lang", name);
    return list.emplace_back(policy_, item, this);
}

TXMPProperty& TXMPProperty::GetNamedSubProperty(std::string_view name)
{
    TXMPProperty* found = FindSubProperty(name);
    return found ? *found : AddSubProperty(name);
}

bool TXMPProperty::RemoveSubProperty(std::string_view name)
{
    return RemoveNamed(LoadSubProperties(), name);
}

// An empty value removes the sub-property whatever the policy, and UpdateExisting never adds one.
// Otherwise a property without named members is first made a structure, which drops a simple text
// and throws for a bag or sequence that has items.
void TXMPProperty::UpdateSubProperty(std::string_view name, TXMPValueKind kind, std::string_view value)
{
    if (policy_ == TXMPUpdatePolicy::Remove || value.empty()) {
        RemoveSubProperty(name);
        return;
    }
    TXMPProperty* subProperty = FindSubProperty(name);
    if (!subProperty) {
        if (policy_ == TXMPUpdatePolicy::UpdateExisting)
            return;
        if (!HasNamedMembers(kind_))
            SetKind(vkStructure);
        subProperty = &AddSubProperty(name);
    }
    // The kind goes first, since changing it rebuilds the content and the value is then split or
    // stored to suit it.
    subProperty->SetKind(kind);
    subProperty->WriteValue(value);
}

void TXMPProperty::UpdateIntegerSubProperty(std::string_view name, std::int64_t value)
{
    UpdateSubProperty(name, vkSimple, std::to_string(value));
}

void TXMPProperty::UpdateBooleanSubProperty(std::string_view name, bool value)
{
    // XMP spells its Boolean values with a capital letter.
    UpdateSubProperty(name, vkSimple, value ? "True" : "False");
}

TXMPProperty& TXMPProperty::At(TXMPPropertyList& list, int index)
{
    Require(index >= 0 && index < std::ssize(list), "the index of an XMP property");
    return *std::next(list.begin(), index);
}

// Removes the first entry whose name matches exactly, and returns false if there is none.
bool TXMPProperty::RemoveNamed(TXMPPropertyList& list, std::string_view name)
{
    const auto found = std::ranges::find(list, name, &TXMPProperty::GetName);
    if (found == list.end())
        return false;
    // The element goes first, as it is reached through the entry that erase destroys.
    found->element_.Remove();
    list.erase(found);
    return true;
}

} // namespace metadata

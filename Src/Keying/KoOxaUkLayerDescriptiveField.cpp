/*
 * Builds, edits, searches and stores the trees that describe layer values, and checks a text
 * against a field. A node at depth k holds the allowed values of sub-field k, so an edit of the
 * slot list that carries a text also edits the tree at that depth. Descriptions are found by
 * walking down from the root with one value per sub-field. A load reads name, slots and tree in
 * that order, the tree at the version the caller has set as the archive's object schema. The
 * specification at the end lists descriptive field indices, renumbered as fields come and go.
 */
#include "Keying/KoOxaUkLayerDescriptiveField.h"

#include "Keying/KoOxaUkLayerComponentField.h"
#include "Keying/KoOxaUkLayerStandard.h"
#include "Keying/OxaLayerFields.h"
#include "win/CException.h"

#include <cwctype>

namespace {

constexpr unsigned int kDefaultNameString = 11812;
// A tree deeper than any descriptive field can be is a damaged archive.
constexpr int kMaxTreeDepth = KoOxaUkLayerDescriptiveField::kSlots + 1;

// Gives the form under which m_keyIndex files a key, so "Wall" and "WALL" meet in one index entry.
// A null counts as the empty string.
std::wstring upper(const wchar_t* s)
{
    std::wstring u(s ? s : L"");
    for (wchar_t& c : u)
        c = static_cast<wchar_t>(std::towupper(c));
    return u;
}

// Every node at the given depth below the root (the root is depth 0).
template <class Fn>
void forEachAtDepth(LayerFieldDescription& node, int depth, Fn&& fn)
{
    // The callback may rebuild the entries of the node it gets: the walk returns right after it
    // and does not visit what it added, and the maps being iterated belong to the ancestors, which
    // stay untouched.
    if (depth == 0) {
        fn(node);
        return;
    }
    for (const auto& [key, sub] : node.entries())
        if (sub)
            forEachAtDepth(*sub, depth - 1, fn);
}

} // namespace

// ---- LayerFieldDescription ----

LayerFieldDescription::~LayerFieldDescription() { removeAllDescriptions(); }

// The returned node belongs to this tree; the caller may fill it but must not delete it.
LayerFieldDescription* LayerFieldDescription::setDescription(const wchar_t* key, const wchar_t* description)
{
    auto* node = new LayerFieldDescription(description);
    setDescription(key, node);
    return node;
}

void LayerFieldDescription::setDescription(const wchar_t* key, LayerFieldDescription* node)
{
    const OxaRmCString k(key ? key : L"");
    auto it = m_entries.find(k);
    if (it != m_entries.end()) {
        // Entering a node again under its own key must not delete it, or the entry would point to
        // freed memory.
        if (it->second != node)
            delete it->second;
        it->second = node;
    } else {
        m_entries.emplace(k, node);
    }
    // m_entries can hold "Wall" and "WALL" side by side, but the index has one place for both.
    // Writing it on each call makes the latest key the one lookup finds.
    m_keyIndex[upper(k)] = k.str();
}

// Goes through two maps: the upper-case key gives the key as it was entered, and that gives the
// node. With "Wall" entered, "wALL" becomes "WALL", then "Wall", then its node. A null result
// means no such key or an entry without a node.
LayerFieldDescription* LayerFieldDescription::lookup(const wchar_t* key, wchar_t) const
{
    auto idx = m_keyIndex.find(upper(key));
    if (idx == m_keyIndex.end())
        return nullptr;
    auto it = m_entries.find(OxaRmCString(idx->second));
    return it == m_entries.end() ? nullptr : it->second;
}

// Here n is the last index, not a count: n = 2 tests three values, so the array must hold n + 1
// strings. An empty value ends the test with false, even if the tree has an entry under the empty
// key.
bool LayerFieldDescription::exists(const OxaRmCString* values, int n) const
{
    if (!values || n < 0)
        return false;
    const LayerFieldDescription* node = this;
    for (int i = 0; i <= n; ++i) {
        if (values[i].IsEmpty())
            return false;
        node = node->lookup(values[i]);
        if (!node)
            return false;
    }
    return true;
}

void LayerFieldDescription::eraseEntry(Entries::iterator it)
{
    // Taken before the erase, which destroys the key that the iterator refers to.
    const std::wstring u = upper(it->first);
    m_entries.erase(it);
    // Another key equal but for case takes over the index entry.
    m_keyIndex.erase(u);
    // If several keys are left that differ only in case, the last one in map order gets the index
    // entry.
    for (const auto& [key, sub] : m_entries)
        if (upper(key) == u)
            m_keyIndex[u] = key.str();
}

// Takes out just the one entry that lookup would find for this key. The node stays alive, so a
// caller that wants to delete it must fetch its pointer first, as postInputValidate does.
void LayerFieldDescription::removeKey(const wchar_t* key)
{
    auto idx = m_keyIndex.find(upper(key));
    if (idx == m_keyIndex.end())
        return;
    auto it = m_entries.find(OxaRmCString(idx->second));
    if (it != m_entries.end())
        eraseEntry(it);
}

void LayerFieldDescription::removeLFD(const LayerFieldDescription* node)
{
    // The keys are gathered first because eraseEntry changes the map that the loop runs over. The
    // node is compared by address only and may stand under several keys.
    std::vector<OxaRmCString> keys;
    for (const auto& [key, sub] : m_entries)
        if (sub == node)
            keys.push_back(key);
    for (const OxaRmCString& key : keys)
        eraseEntry(m_entries.find(key));
}

// Deletes the whole subtree, as each deleted node clears itself through its destructor. The node's
// own description goes too, so callers that need it save it before and set it again after.
void LayerFieldDescription::removeAllDescriptions()
{
    for (auto& [key, sub] : m_entries)
        delete sub;
    m_entries.clear();
    m_keyIndex.clear();
    m_description.Empty();
}

// Unlike removeAllDescriptions, this keeps the node's own description and leaves the sub-nodes
// alive for whoever holds their pointers.
void LayerFieldDescription::removeAllSubDescriptions()
{
    m_entries.clear();
    m_keyIndex.clear();
}

// Makes a deep copy that shares no node with this tree; the caller owns it until it is entered in
// another node.
LayerFieldDescription* LayerFieldDescription::copy() const
{
    auto* c = new LayerFieldDescription(m_description);
    c->m_expanded = m_expanded;
    for (const auto& [key, sub] : m_entries)
        c->m_entries.emplace(key, sub ? sub->copy() : nullptr);
    // Copied rather than rebuilt: rebuildIndex picks among keys equal but for case by map order,
    // which could change the entry that lookup finds.
    c->m_keyIndex = m_keyIndex;
    return c;
}

// Needed after a load, which fills m_entries directly. Only the keys are stored, not the order
// they were entered in, so among keys equal but for case the last in map order is found.
void LayerFieldDescription::rebuildIndex()
{
    m_keyIndex.clear();
    for (const auto& [key, sub] : m_entries)
        m_keyIndex[upper(key)] = key.str();
}

// Takes the version from the archive's object schema. An archive without one reports -1, which is
// read as version 0, a form without the expanded flag.
void LayerFieldDescription::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    const UINT schema = ar.GetObjectSchema();
    Serialize(ar, schema == static_cast<UINT>(-1) ? 0 : static_cast<int>(schema));
}

void LayerFieldDescription::Serialize(CArchive& ar, int version) { serializeAt(ar, version, 0); }

// The node's own items, then its entries: their count and, for each, the key and the sub-node.
void LayerFieldDescription::serializeAt(CArchive& ar, int version, int depth)
{
    if (ar.IsStoring()) {
        ar << m_description.str();
        if (version >= 2)
            ar << static_cast<int>(m_expanded ? 1 : 0);
        ar.WriteCount(m_entries.size());
        for (const auto& [key, sub] : m_entries) {
            ar << key.str();
            // A null sub-node is written as an empty node, so that each key is followed by a node
            // form. It comes back from a load as an empty node, not as null.
            if (sub)
                sub->serializeAt(ar, version, depth + 1);
            else
                LayerFieldDescription().serializeAt(ar, version, depth + 1);
        }
        return;
    }
    if (depth > kMaxTreeDepth)
        throw new CArchiveException(CArchiveException::badIndex);
    // A load replaces what the node held. It comes after the depth test, so a tree that is too
    // deep is refused before more is read.
    removeAllDescriptions();
    std::wstring description;
    ar >> description;
    m_description = description;
    m_expanded = false;
    if (version >= 2) {
        int expanded = 0;
        ar >> expanded;
        m_expanded = expanded != 0;
    }
    // Each entry takes at least its key's length and the sub-node's description length and count.
    const std::size_t n = ar.ReadCount(12);
    for (std::size_t i = 0; i < n; ++i) {
        std::wstring key;
        ar >> key;
        auto* sub = new LayerFieldDescription();
        // The new node goes into the map before it is read, so if the read throws, this node
        // already owns it and frees it later. For a new key the slot starts as null and the delete
        // does nothing.
        LayerFieldDescription*& slot = m_entries[OxaRmCString(key)];
        delete slot; // a repeated key: the later entry wins
        slot = sub;
        sub->serializeAt(ar, version, depth + 1);
    }
    // Until this point the index is empty and lookup finds nothing, though the entries are already
    // there.
    rebuildIndex();
}

void LayerFieldDescription::XItr::restart()
{
    m_started = false;
    if (m_node)
        m_it = m_node->m_entries.begin();
}

// The first call after restart gives the first key without moving; later calls move on first. Past
// the end it keeps returning null. The pointer refers to the key inside the map and lasts only as
// long as that entry.
const wchar_t* LayerFieldDescription::XItr::next()
{
    if (!m_node)
        return nullptr;
    if (m_started && m_it != m_node->m_entries.end())
        ++m_it;
    m_started = true;
    return m_it == m_node->m_entries.end() ? nullptr : m_it->first.GetString();
}

// Null before the first next() and after the last key, so the iterator's own position is the only
// state a caller has to follow.
LayerFieldDescription* LayerFieldDescription::XItr::subDesc() const
{
    if (!m_node || !m_started || m_it == m_node->m_entries.end())
        return nullptr;
    return m_it->second;
}

OxaRmCString LayerFieldDescription::XItr::desc() const
{
    const LayerFieldDescription* sub = subDesc();
    return sub ? sub->description() : OxaRmCString();
}

// Stores an array of node pointers, each behind its version; version 0 stands for a null pointer
// and has nothing after it. On load each slot gets a new node that the caller owns, and the
// pointer that was there is overwritten, not deleted.
template <>
void SerializeElements<LayerFieldDescription*>(CArchive& ar, LayerFieldDescription** elements, std::intptr_t count)
{
    for (std::intptr_t i = 0; i < count; ++i) {
        if (ar.IsStoring()) {
            if (!elements[i]) {
                ar << 0;
                continue;
            }
            ar << LayerFieldDescription::kVersion;
            elements[i]->Serialize(ar, LayerFieldDescription::kVersion);
            continue;
        }
        int version = 0;
        ar >> version;
        if (version == 0) {
            elements[i] = nullptr;
            continue;
        }
        auto* node = new LayerFieldDescription();
        // The node is not yet in the array, so nobody else could free it when the read fails.
        try {
            node->Serialize(ar, version);
        } catch (...) {
            delete node;
            throw;
        }
        elements[i] = node;
    }
}

// ---- KoOxaUkLayerDescriptiveField ----

KoOxaUkLayerDescriptiveField::KoOxaUkLayerDescriptiveField() : m_name(oxalayer::moduleString(kDefaultNameString)) {}

KoOxaUkLayerDescriptiveField::~KoOxaUkLayerDescriptiveField() = default;

// Each slot holds a component index plus one, and the first 0 ends the list: slots 3, 1, 0 mean
// two sub-fields, components 2 and 0. The value 255 marks a sub-field without a component and
// still counts.
int KoOxaUkLayerDescriptiveField::numFields() const
{
    int n = 0;
    while (n < kSlots && m_slots[n] != 0)
        ++n;
    return n;
}

// Outside the list the result is 0, which is also the index of a real component, so callers that
// must tell them apart compare k with numFields() first.
int KoOxaUkLayerDescriptiveField::subField(int k) const
{
    if (k < 0 || k >= numFields())
        return 0;
    return m_slots[k] - 1;
}

// Inserts before sub-field p, or appends when p equals the count; a position out of range or a
// full list changes nothing. Without a text only the slots change.
void KoOxaUkLayerDescriptiveField::insertSubFieldAt(int p, int component, const wchar_t* text)
{
    const int n = numFields();
    if (p < 0 || p > n || n >= kMaxSubFields)
        return;
    // Runs from the end so that no slot is overwritten before it has been moved. With at most 30
    // sub-fields here, the last slot stays 0 and still ends the list.
    for (int i = n; i > p; --i)
        m_slots[i] = m_slots[i - 1];
    // Component indices beyond a byte name no component rather than a wrong one.
    m_slots[p] = static_cast<unsigned char>(component < 0 || component >= 254 ? 255 : component + 1);
    if (!text)
        return;
    forEachAtDepth(m_root, p, [text](LayerFieldDescription& node) {
        // Puts the whole level under the new key: a node with entries A and B and the text X ends
        // with the single entry X, below which A and B stand. The copy and the description must be
        // taken first, since removeAllDescriptions deletes the one and empties the other.
        LayerFieldDescription* level = node.copy();
        const OxaRmCString description = node.description();
        node.removeAllDescriptions();
        node.setDefaultDescription(description);
        node.setDescription(text, level);
    });
}

// Takes one level out of each branch, then closes the gap in the slots. A node with A over 1 and
// 2, and B over 3, keeps just 3 for the text B. The match is by exact key; without one the first
// key in map order is used, here A, leaving 1 and 2.
void KoOxaUkLayerDescriptiveField::removeLevel(int depth, const wchar_t* text)
{
    forEachAtDepth(m_root, depth, [text](LayerFieldDescription& node) {
        if (!node.hasEntries())
            return;
        const LayerFieldDescription* chosen = nullptr;
        auto exact = node.entries().find(OxaRmCString(text ? text : L""));
        chosen = exact != node.entries().end() ? exact->second : node.entries().begin()->second;
        std::vector<std::pair<OxaRmCString, LayerFieldDescription*>> kept;
        // Copied because the chosen node is deleted with its siblings below. Its own description
        // is not carried over; the parent keeps the one it had.
        if (chosen)
            for (const auto& [key, sub] : chosen->entries())
                kept.emplace_back(key, sub ? sub->copy() : nullptr);
        const OxaRmCString description = node.description();
        node.removeAllDescriptions();
        node.setDefaultDescription(description);
        for (auto& [key, sub] : kept)
            node.setDescription(key, sub);
    });
    for (int i = depth; i < kSlots - 1; ++i)
        m_slots[i] = m_slots[i + 1];
    m_slots[kSlots - 1] = 0;
}

void KoOxaUkLayerDescriptiveField::deleteSubField(int p, const wchar_t* text)
{
    if (p < 0 || p >= numFields())
        return;
    removeLevel(p, text);
}

// Keeps the slots on the same components after an insertion: with a new component at 1, slots 1,
// 2, 3 become 1, 3, 4. A slot of 255 is left alone, as one more would wrap to 0 and end the list
// there.
void KoOxaUkLayerDescriptiveField::componentAdded(int component)
{
    for (int i = 0; i < numFields(); ++i)
        if (m_slots[i] != 255 && m_slots[i] - 1 >= component)
            ++m_slots[i];
}

// Removes the sub-fields that use the component and moves higher indices down. Deleting component
// 1 from slots 2, 3 first removes the 2, then turns the 3 into 2.
void KoOxaUkLayerDescriptiveField::componentDeleted(int component, const wchar_t* text)
{
    for (int i = 0; i < numFields();) {
        const int c = m_slots[i] - 1;
        if (c == component) {
            // The next slot has moved into place i, so i must not advance or that slot would be
            // skipped.
            removeLevel(i, text);
            continue;
        }
        if (c > component && m_slots[i] != 255)
            --m_slots[i];
        ++i;
    }
}

// The first component found adds its display width, the later ones their full width. Missing
// components add nothing and do not use up the first place.
int KoOxaUkLayerDescriptiveField::getFieldDisplayWidth(const KoOxaUkLayerStandard* standard) const
{
    if (!standard)
        return 0;
    int width = 0;
    bool first = true;
    for (int k = 0; k < numFields(); ++k) {
        const KoOxaUkLayerComponentField* c = standard->componentField(subField(k));
        if (!c)
            continue;
        width += static_cast<int>(first ? c->getDisplayMaxWidth() : c->maxWidth());
        first = false;
    }
    return width;
}

// Follows one value per sub-field and stops at the first without an entry, so the result is the
// description of the deepest node reached, possibly the root's. Here n is a count: 0 gives the
// root's description.
template <class ValueOf>
OxaRmCString KoOxaUkLayerDescriptiveField::walkDescription(ValueOf valueOf, int n) const
{
    const LayerFieldDescription* node = &m_root;
    for (int k = 0; k < numFields() && k < n; ++k) {
        const LayerFieldDescription* sub = node->lookup(valueOf(k));
        if (!sub)
            break;
        node = sub;
    }
    return node->description();
}

// When the walk gives no text, falls back on the field name and the values of all sub-fields,
// whatever n is: name "Major" with values "A" and "-WALL" gives "Major A-WALL". If all values are
// empty the result is empty, not a lone name.
template <class ValueOf>
OxaRmCString KoOxaUkLayerDescriptiveField::describe(ValueOf valueOf, int n) const
{
    OxaRmCString d = walkDescription(valueOf, n);
    if (!d.IsEmpty())
        return d;
    OxaRmCString joined;
    for (int k = 0; k < numFields(); ++k)
        joined += valueOf(k);
    if (joined.IsEmpty())
        return joined;
    return m_name + L" " + joined;
}

// These fields are indexed by component, so the sub-field number is translated first; the other
// overload takes the sub-field number as it is.
OxaRmCString KoOxaUkLayerDescriptiveField::noDefaultDescription(const OxaLayerFields& fields, int n) const
{
    return walkDescription([&](int k) { return fields.fieldValue(subField(k)); }, n);
}

OxaRmCString KoOxaUkLayerDescriptiveField::noDefaultDescription(const OxaLayerDescFields& fields, int n) const
{
    return walkDescription([&](int k) { return fields.fieldValue(k); }, n);
}

OxaRmCString KoOxaUkLayerDescriptiveField::description(const OxaLayerFields& fields, int n) const
{
    return describe([&](int k) { return fields.fieldValue(subField(k)); }, n);
}

OxaRmCString KoOxaUkLayerDescriptiveField::description(const OxaLayerDescFields& fields, int n) const
{
    return describe([&](int k) { return fields.fieldValue(k); }, n);
}

// Cuts the text from the left into one value per component and tests each against its component.
// The argument changes only on success. With addDelimiter the text is taken to lack the
// delimiters, and each is put before its value.
bool KoOxaUkLayerDescriptiveField::isValidDescriptivePart(const KoOxaUkLayerStandard* standard, OxaRmCString& text,
                                                          signed char addDelimiter) const
{
    if (!standard)
        return false;
    const std::wstring in = text.str();
    size_t pos = 0;
    OxaRmCString last;
    const int n = numFields();
    for (int k = 0; k < n; ++k) {
        const KoOxaUkLayerComponentField* c = standard->componentField(subField(k));
        if (!c)
            continue;
        // A text that ends early is valid if the component whose turn it is may be left out; those
        // after it are not looked at.
        if (pos >= in.size()) {
            if (!c->optional())
                return false;
            text = last;
            return true;
        }
        std::wstring value;
        const bool withDelimiter = addDelimiter && c->delimiter();
        if (c->fixedWidth()) {
            const size_t w = c->maxWidth();
            // The width counts the delimiter, so one character less is cut when it is added here:
            // width 5 with "-" takes "WALL" and tests "-WALL".
            const size_t take = withDelimiter && w > 0 ? w - 1 : w;
            if (in.size() - pos < take)
                return false;
            if (withDelimiter)
                value += c->delimiter();
            value.append(in, pos, take);
            pos += take;
        } else {
            const wchar_t stop = standard->stopCharacterAfter(*this, k, false);
            if (withDelimiter)
                value += c->delimiter();
            while (value.size() < c->maxWidth() && pos < in.size()) {
                // The stop character does not end an empty value, so a component may begin with
                // the same delimiter as the next one: "-A-B" is cut into "-A" and "-B".
                if (stop && in[pos] == stop && !value.empty())
                    break;
                value += in[pos++];
            }
        }
        if (!c->textMatches(value.c_str()))
            return false;
        last = value;
    }
    // Characters left over after the last component make the text invalid.
    if (pos < in.size())
        return false;
    text = last;
    return true;
}

// All 32 slots are stored, used or not, so their part has a fixed size. The tree follows and takes
// its version from the archive's object schema, which the caller must set before a load.
void KoOxaUkLayerDescriptiveField::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_name.str();
        for (unsigned char s : m_slots)
            ar << static_cast<BYTE>(s);
    } else {
        std::wstring name;
        ar >> name;
        m_name = name;
        for (unsigned char& s : m_slots) {
            BYTE b = 0;
            ar >> b;
            s = b;
        }
        // A list always ends inside the slots.
        m_slots[kSlots - 1] = 0;
    }
    m_root.Serialize(ar);
}

template <>
void SerializeElements<KoOxaUkLayerDescriptiveField>(CArchive& ar, KoOxaUkLayerDescriptiveField* elements,
                                                     std::intptr_t count)
{
    for (std::intptr_t i = 0; i < count; ++i)
        elements[i].Serialize(ar);
}

// ---- DescriptionSpecification ----

DescriptionSpecification::XItr::XItr(DescriptionSpecification* owner) : m_owner(owner) {}

// An iterator works on its own copy of the entries: it is empty until the first restart(), and its
// changes do not reach the owner. The specification's own m_data is of this type too and is its
// own source, so it only goes back to the start.
void DescriptionSpecification::XItr::restart()
{
    if (m_owner && &m_owner->m_data != this) {
        m_fields = m_owner->m_data.m_fields;
        m_texts = m_owner->m_data.m_texts;
    }
    m_position = -1;
}

const wchar_t* DescriptionSpecification::XItr::next()
{
    if (m_position + 1 >= size())
        return nullptr;
    ++m_position;
    return m_texts[static_cast<size_t>(m_position)].GetString();
}

int DescriptionSpecification::XItr::getFieldIndex() const
{
    if (!m_owner || m_position < 0 || m_position >= size())
        return -1;
    return m_fields[static_cast<size_t>(m_position)];
}

int DescriptionSpecification::XItr::getFieldAt(int i) const
{
    return i >= 0 && i < size() ? m_fields[static_cast<size_t>(i)] : -1;
}

OxaRmCString DescriptionSpecification::XItr::getPriorTextAt(int i) const
{
    return i >= 0 && i < size() ? m_texts[static_cast<size_t>(i)] : OxaRmCString();
}

// The index is kept as a signed char, so it has to fit in -128 to 127. A position out of range is
// ignored.
void DescriptionSpecification::XItr::setFieldAt(int i, int field)
{
    if (i >= 0 && i < size())
        m_fields[static_cast<size_t>(i)] = static_cast<signed char>(field);
}

void DescriptionSpecification::XItr::setPriorTextAt(int i, const wchar_t* text)
{
    if (i >= 0 && i < size())
        m_texts[static_cast<size_t>(i)] = text ? text : L"";
}

// Both vectors change together, since entry i is the field and the text at the same place. A
// position equal to the size appends.
void DescriptionSpecification::XItr::insertAt(int i, const wchar_t* text, int field)
{
    if (i < 0 || i > size())
        return;
    m_fields.insert(m_fields.begin() + i, static_cast<signed char>(field));
    m_texts.insert(m_texts.begin() + i, OxaRmCString(text ? text : L""));
}

void DescriptionSpecification::XItr::add(const wchar_t* text, int field) { insertAt(size(), text, field); }

void DescriptionSpecification::XItr::removeAt(int i)
{
    if (i < 0 || i >= size())
        return;
    m_fields.erase(m_fields.begin() + i);
    m_texts.erase(m_texts.begin() + i);
}

void DescriptionSpecification::XItr::removeAll()
{
    m_fields.clear();
    m_texts.clear();
    m_position = -1;
}

DescriptionSpecification::DescriptionSpecification(const DescriptionSpecification& other)
    : CObject(other), m_data(other.m_data)
{
    // The copied data still names the other specification as its owner, and restart() would then
    // read from that one.
    m_data.m_owner = this;
}

DescriptionSpecification& DescriptionSpecification::operator=(const DescriptionSpecification& other)
{
    if (this != &other) {
        m_data = other.m_data;
        m_data.m_owner = this;
    }
    return *this;
}

void DescriptionSpecification::addAt(int i, const wchar_t* text, int field) { m_data.insertAt(i, text, field); }

// Entries at or above the new field move up by one to keep naming the same field: after an
// insertion at 1, fields 0, 1, 2 become 0, 2, 3.
void DescriptionSpecification::descriptiveAdded(int d)
{
    for (int i = 0; i < size(); ++i)
        if (field(i) >= d)
            setFieldAt(i, field(i) + 1);
}

// Drops each entry of the deleted field together with its text and moves higher indices down.
// After a removal the next entry stands at i, so i stays.
void DescriptionSpecification::descriptiveDeleted(int d)
{
    for (int i = 0; i < size();) {
        if (field(i) == d) {
            deleteField(i);
            continue;
        }
        if (field(i) > d)
            setFieldAt(i, field(i) - 1);
        ++i;
    }
}

void DescriptionSpecification::Serialize(CArchive& ar) { CObject::Serialize(ar); }

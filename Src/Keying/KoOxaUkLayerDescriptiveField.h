// The descriptive fields of a layer standard (named groups of component fields), the trees of
// allowed values with their descriptions, and the list that describes layers by their values.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "win/CArchive.h"
#include "win/CObject.h"

#include <map>
#include <string>
#include <vector>

class KoOxaUkLayerStandard;
class OxaLayerFields;
class OxaLayerDescFields;

// One node of a description tree: the description of the value that leads here and the
// allowed values of the next sub-field, each with its own node. Owns its sub-nodes.
class OXACORE_EXPORT LayerFieldDescription : public CObject {
public:
    using Entries = std::map<OxaRmCString, LayerFieldDescription*>;

    LayerFieldDescription() = default;
    explicit LayerFieldDescription(const wchar_t* description) : m_description(description) {}
    LayerFieldDescription(const LayerFieldDescription&) = delete;
    LayerFieldDescription& operator=(const LayerFieldDescription&) = delete;
    ~LayerFieldDescription() override;

    // The version the node form is stored at.
    static constexpr int kVersion = 2;

    OxaRmCString description() const { return m_description; }
    void setDefaultDescription(const wchar_t* text) { m_description = text ? text : L""; }
    signed char expanded() const { return m_expanded ? 1 : 0; }
    void setExpanded(signed char on) { m_expanded = on != 0; }

    // A new node under the key (an entry under the same key is replaced and deleted).
    LayerFieldDescription* setDescription(const wchar_t* key, const wchar_t* description);
    // Enters the node under the key; this node owns it from now on.
    void setDescription(const wchar_t* key, LayerFieldDescription* node);
    // Look-ups ignore case; among keys equal but for case the one entered last is found.
    LayerFieldDescription* lookup(const wchar_t* key, wchar_t unused = 0) const;
    bool exists(const wchar_t* key) const { return lookup(key) != nullptr; }
    // Whether values 0 to n form a path down from this node.
    bool exists(const OxaRmCString* values, int n) const;
    // Take entries out without deleting their nodes.
    void removeKey(const wchar_t* key);
    void removeLFD(const LayerFieldDescription* node);
    void removeAllDescriptions();
    void removeAllSubDescriptions();
    LayerFieldDescription* copy() const;

    const Entries& entries() const { return m_entries; }
    bool hasEntries() const { return !m_entries.empty(); }

    void Serialize(CArchive& ar) override;
    void Serialize(CArchive& ar, int version);

    class OXACORE_EXPORT XItr {
    public:
        explicit XItr(const LayerFieldDescription* node) : m_node(node) { restart(); }
        void restart();
        // The next key, or null after the last.
        const wchar_t* next();
        LayerFieldDescription* subDesc() const;
        OxaRmCString desc() const;

    private:
        const LayerFieldDescription* m_node;
        Entries::const_iterator m_it;
        bool m_started = false;
    };

private:
    void serializeAt(CArchive& ar, int version, int depth);
    void rebuildIndex();
    void eraseEntry(Entries::iterator it);

    OxaRmCString m_description;
    std::map<std::wstring, std::wstring> m_keyIndex; // upper-case key -> key as given
    Entries m_entries;
    bool m_expanded = false;
};

template <>
OXACORE_EXPORT void SerializeElements<LayerFieldDescription*>(CArchive& ar, LayerFieldDescription** elements,
                                                              std::intptr_t count);

class OXACORE_EXPORT KoOxaUkLayerDescriptiveField : public CObject {
public:
    static constexpr int kSlots = 32;
    static constexpr int kMaxSubFields = 31;

    KoOxaUkLayerDescriptiveField();
    ~KoOxaUkLayerDescriptiveField() override;
    KoOxaUkLayerDescriptiveField(const KoOxaUkLayerDescriptiveField&) = delete;
    KoOxaUkLayerDescriptiveField& operator=(const KoOxaUkLayerDescriptiveField&) = delete;

    OxaRmCString name() const { return m_name; }
    void setName(const wchar_t* name) { m_name = name ? name : L""; }
    int numFields() const;
    // The component index of sub-field k; 0 outside the list.
    int subField(int k) const;
    const LayerFieldDescription& descriptionMap() const { return m_root; }
    LayerFieldDescription& descriptionMap() { return m_root; }

    // With a text, the tree gets a new level at depth p keyed by it.
    void insertSubFieldAt(int p, int component, const wchar_t* text);
    // Removes sub-field p and its tree level, keeping what was under the key text.
    void deleteSubField(int p, const wchar_t* text);
    void componentAdded(int component);
    void componentDeleted(int component, const wchar_t* text);
    void removeAllDescriptions() { m_root.removeAllDescriptions(); }

    int getFieldDisplayWidth(const KoOxaUkLayerStandard* standard) const;
    OxaRmCString noDefaultDescription(const OxaLayerFields& fields, int n) const;
    OxaRmCString noDefaultDescription(const OxaLayerDescFields& fields, int n) const;
    OxaRmCString description(const OxaLayerFields& fields, int n) const;
    OxaRmCString description(const OxaLayerDescFields& fields, int n) const;
    // Whether the text is a valid value of the whole field; on success the text becomes the
    // last value cut.
    bool isValidDescriptivePart(const KoOxaUkLayerStandard* standard, OxaRmCString& text,
                                signed char addDelimiter) const;

    void Serialize(CArchive& ar) override;

private:
    template <class ValueOf>
    OxaRmCString walkDescription(ValueOf valueOf, int n) const;
    template <class ValueOf>
    OxaRmCString describe(ValueOf valueOf, int n) const;
    void removeLevel(int depth, const wchar_t* text);

    OxaRmCString m_name;
    LayerFieldDescription m_root;
    unsigned char m_slots[kSlots] = {};
};

template <>
OXACORE_EXPORT void SerializeElements<KoOxaUkLayerDescriptiveField>(CArchive& ar,
                                                                    KoOxaUkLayerDescriptiveField* elements,
                                                                    std::intptr_t count);

// Which descriptive fields, each with a text before it, make up a layer's description.
class OXACORE_EXPORT DescriptionSpecification : public CObject {
public:
    class OXACORE_EXPORT XItr {
    public:
        explicit XItr(DescriptionSpecification* owner = nullptr);
        XItr(const XItr&) = default;
        XItr& operator=(const XItr&) = default;

        // Takes over the owner's entries and goes before the first.
        void restart();
        // The next prior text, or null at the end.
        const wchar_t* next();
        int getFieldIndex() const;
        int size() const { return static_cast<int>(m_fields.size()); }
        int getFieldAt(int i) const;
        OxaRmCString getPriorTextAt(int i) const;
        void setFieldAt(int i, int field);
        void setPriorTextAt(int i, const wchar_t* text);
        void insertAt(int i, const wchar_t* text, int field);
        void add(const wchar_t* text, int field);
        void removeAt(int i);
        void removeAll();

    private:
        friend class DescriptionSpecification;
        DescriptionSpecification* m_owner;
        std::vector<signed char> m_fields;
        std::vector<OxaRmCString> m_texts;
        int m_position = -1;
    };

    DescriptionSpecification() : m_data(this) {}
    DescriptionSpecification(const DescriptionSpecification& other);
    DescriptionSpecification& operator=(const DescriptionSpecification& other);
    ~DescriptionSpecification() override = default;

    int size() const { return m_data.size(); }
    void add(const wchar_t* text, int field) { m_data.add(text, field); }
    void addAt(int i, const wchar_t* text, int field);
    void setFieldAt(int i, int field) { m_data.setFieldAt(i, field); }
    void setPriorTextAt(int i, const wchar_t* text) { m_data.setPriorTextAt(i, text); }
    OxaRmCString priorText(int i) const { return m_data.getPriorTextAt(i); }
    int field(int i) const { return m_data.getFieldAt(i); }
    void deleteField(int i) { m_data.removeAt(i); }
    void clearAll() { m_data.removeAll(); }
    void descriptiveAdded(int d);
    void descriptiveDeleted(int d);

    // The base step only: the entries travel with the standard.
    void Serialize(CArchive& ar) override;

private:
    friend class XItr;
    XItr m_data;
};

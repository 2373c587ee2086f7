// The components of the product's objects that the user selected one by one (a wall's hatch,
// a column's tag, ...), each named by the graphics marker it draws with. Every object with a
// selected component has a tree here; the map lives as long as the host.
#pragma once

#include "OxaBaseExport.h"
#include "OxaObjectId.h"
#include "db/KoDbObjectId.h"
#include "gi/KoGi.h"
#include "rx/KoRxObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class KoDbDatabase;
class OxaDbEntityWarningData;

// What an object drew with one graphics marker; each kind of thing drawn is a class of its own.
class OXABASE_EXPORT OxaGsMarkerInfoNode : public KoRxObject {
public:
    KORX_DECLARE(OxaGsMarkerInfoNode);
    explicit OxaGsMarkerInfoNode(KoGsMarker marker = 0) : m_marker(marker) {}
    ~OxaGsMarkerInfoNode() override;
    KoGsMarker gsMarker() const { return m_marker; }

private:
    KoGsMarker m_marker;
};

// A warning symbol, with the warnings it stands for. They are the object's own (see
// OxaDbEntityWarningData::warningArray), not the node's: check them against the object's list
// before reading them.
class OXABASE_EXPORT OxaGsMarkerWarningSymbolInfoNode : public OxaGsMarkerInfoNode {
public:
    KORX_DECLARE(OxaGsMarkerWarningSymbolInfoNode);
    using OxaGsMarkerInfoNode::OxaGsMarkerInfoNode;
    ~OxaGsMarkerWarningSymbolInfoNode() override;
    int warningCount() const { return static_cast<int>(m_warnings.size()); }
    // Null outside 0 to count - 1.
    OxaDbEntityWarningData* warningData(int index) const;
    void addWarningData(OxaDbEntityWarningData* warning) { m_warnings.push_back(warning); }

private:
    std::vector<OxaDbEntityWarningData*> m_warnings;
};

// A display component of an object (its hatch, its outline, ...): the display-properties object
// that holds the component and the name the component has there.
class OXABASE_EXPORT OxaGsMarkerDisplayCompInfoNode : public OxaGsMarkerInfoNode {
public:
    KORX_DECLARE(OxaGsMarkerDisplayCompInfoNode);
    OxaGsMarkerDisplayCompInfoNode(KoGsMarker marker, const KoDbObjectId& dispPropsId, const wchar_t* componentName)
        : OxaGsMarkerInfoNode(marker), m_dispPropsId(dispPropsId), m_componentName(componentName ? componentName : L"")
    {
    }
    ~OxaGsMarkerDisplayCompInfoNode() override;
    const KoDbObjectId& displayPropsId() const { return m_dispPropsId; }
    const std::wstring& componentName() const { return m_componentName; }

private:
    KoDbObjectId m_dispPropsId;
    std::wstring m_componentName;
};

// A component drawn in the material of an object of its own (a material's hatch or surface):
// the object is kept by its old identifier, the component by a code and its name.
class OXABASE_EXPORT OxaGsMarkerMaterialDisplayCompInfoNode : public OxaGsMarkerDisplayCompInfoNode {
public:
    KORX_DECLARE(OxaGsMarkerMaterialDisplayCompInfoNode);
    // Codes 4 to 6 are the material's hatches.
    OxaGsMarkerMaterialDisplayCompInfoNode(KoGsMarker marker, const KoDbObjectId& materialObject, int componentCode,
                                           const wchar_t* name)
        : OxaGsMarkerDisplayCompInfoNode(marker, KoDbObjectId(), name), m_oldId(materialObject.asOldId()),
          m_object(materialObject), m_code(componentCode)
    {
    }
    ~OxaGsMarkerMaterialDisplayCompInfoNode() override;
    std::int64_t oldId() const { return m_oldId; }
    // The object of the stored old identifier.
    KoDbObjectId objectIdFromOldId() const { return m_object; }
    int componentCode() const { return m_code; }
    const std::wstring& name() const { return componentName(); }

private:
    std::int64_t m_oldId;
    KoDbObjectId m_object;
    int m_code;
};

// What the object drew for one viewport only (a viewport's own view of it).
class OXABASE_EXPORT OxaGsMarkerViewportInfoNode : public OxaGsMarkerDisplayCompInfoNode {
public:
    KORX_DECLARE(OxaGsMarkerViewportInfoNode);
    OxaGsMarkerViewportInfoNode(KoGsMarker marker, int viewportNumber, const KoDbObjectId& dispPropsId,
                                const wchar_t* componentName)
        : OxaGsMarkerDisplayCompInfoNode(marker, dispPropsId, componentName), m_viewport(viewportNumber)
    {
    }
    ~OxaGsMarkerViewportInfoNode() override;
    int viewportNumber() const { return m_viewport; }

private:
    int m_viewport;
};

class OXABASE_EXPORT OxaGsMarkerInfoTree {
public:
    // Adds the component once / takes it out.
    void selectComponent(KoGsMarker marker);
    void deselectComponent(KoGsMarker marker);
    bool areComponentsSelected() const { return !m_selected.empty(); }
    // In the order they were selected.
    const std::vector<KoGsMarker>& selectedComponents() const { return m_selected; }
    void clearSelectedComponents() { m_selected.clear(); }

    // An object may draw a component with a marker of its own choosing in place of the one the
    // host numbered automatically; the tree keeps the pairs.
    void setCustomGsMarker(KoGsMarker automatic, KoGsMarker custom) { m_custom[automatic] = custom; }
    bool customGsMarker(KoGsMarker automatic, KoGsMarker& custom) const;

    // The tree owns its nodes; a node for a marker that has one replaces it.
    void addInfoNode(std::unique_ptr<OxaGsMarkerInfoNode> node);
    OxaGsMarkerInfoNode* infoNodeForGsMarker(KoGsMarker marker) const;
    // The node of the marker when it is of that class (or, with derivedToo, of a class derived
    // from it); null otherwise.
    OxaGsMarkerInfoNode* infoNodeForGsMarkerAndInfoType(KoGsMarker marker, const KoRxClass* infoType,
                                                        bool derivedToo) const;
    // The display-component nodes, by marker, leaving out what was drawn for a viewport alone:
    // such nodes of the viewport given and of any other.
    void collectNonViewportInfoNodesInViewport(int viewportNumber,
                                               std::vector<OxaGsMarkerDisplayCompInfoNode*>& nodes) const;

private:
    std::vector<KoGsMarker> m_selected;
    std::map<KoGsMarker, KoGsMarker> m_custom;
    std::map<KoGsMarker, std::unique_ptr<OxaGsMarkerInfoNode>> m_nodes;
};

class OXABASE_EXPORT OxaGsMarkerInfoMap {
public:
    // The object's tree; null when it has none, unless create makes one. An object seen through
    // block references has a tree for each path; a plain id is the object outside any reference.
    static OxaGsMarkerInfoTree* gsMarkerInfoTreeForObjectId(const KoDbObjectId& id, bool create);
    static OxaGsMarkerInfoTree* gsMarkerInfoTreeForObjectId(const OxaObjectId& key, bool create);
    // A prompt for components runs: the selection of components is being made.
    static bool isComponentSelectionActive();
    static void setComponentSelectionActive(bool active);
    // The custom marker the object of the drawing draws for an automatic one; false when it
    // has none (the automatic marker then stands).
    static bool customGsMarkerForAutomaticGsMarker(const KoDbDatabase* db, const KoDbObjectId& id,
                                                   KoGsMarker automatic, KoGsMarker& custom);
    // Every object's selected components are forgotten.
    static void clearSelectedComponentsInfo();
    // The trees of the drawing's objects go with it.
    static void forgetDatabase(const KoDbDatabase* db);
};

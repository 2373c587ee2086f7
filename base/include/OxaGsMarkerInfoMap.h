// The components of the product's objects that the user selected one by one (a wall's hatch,
// a column's tag, ...), each named by the graphics marker it draws with. Every object with a
// selected component has a tree here; the map lives as long as the host.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"
#include "gi/KoGi.h"

#include <map>
#include <vector>

class KoDbDatabase;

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

private:
    std::vector<KoGsMarker> m_selected;
    std::map<KoGsMarker, KoGsMarker> m_custom;
};

class OXABASE_EXPORT OxaGsMarkerInfoMap {
public:
    // The object's tree; null when it has none, unless create makes one.
    static OxaGsMarkerInfoTree* gsMarkerInfoTreeForObjectId(const KoDbObjectId& id, bool create);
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

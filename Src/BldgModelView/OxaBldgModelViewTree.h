// An in-memory tree over the objects of a drawing that the sibling modules build and show.
// Its nodes get one data object of each class registered as a data allocator.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "ge/KoArray.h"

class KoRxClass;
class OxaBldgModelViewNode;

class OXACORE_EXPORT OxaBldgModelViewTree {
public:
    OxaBldgModelViewTree() = default;
    virtual ~OxaBldgModelViewTree();
    OxaBldgModelViewTree(const OxaBldgModelViewTree&) = delete;
    OxaBldgModelViewTree& operator=(const OxaBldgModelViewTree&) = delete;

    OxaBldgModelViewNode* root() const { return m_root; }
    // The tree owns its root; setting another does not delete the one before.
    void setRoot(OxaBldgModelViewNode* root) { m_root = root; }

    // 3 for null, 23 when added already.
    Kova::ErrorStatus addDataAllocator(KoRxClass* cls);
    // 3 for null, 22 when not added.
    Kova::ErrorStatus removeDataAllocator(KoRxClass* cls);
    int numDataAllocators() const { return m_allocators.length(); }
    KoRxClass* getDataAllocator(int index) const;
    const KoArray<KoRxClass*>& dataAllocators() const { return m_allocators; }

private:
    OxaBldgModelViewNode* m_root = nullptr;
    KoArray<KoRxClass*> m_allocators;
};

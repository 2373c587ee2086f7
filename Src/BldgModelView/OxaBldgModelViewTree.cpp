#include "BldgModelView/OxaBldgModelViewTree.h"

#include "BldgModelView/OxaBldgModelViewNode.h"

OxaBldgModelViewTree::~OxaBldgModelViewTree()
{
    delete m_root;
}

Kova::ErrorStatus OxaBldgModelViewTree::addDataAllocator(KoRxClass* cls)
{
    if (!cls)
        return Kova::eInvalidInput;
    if (m_allocators.contains(cls))
        return Kova::eDuplicateKey;
    m_allocators.append(cls);
    return Kova::eOk;
}

Kova::ErrorStatus OxaBldgModelViewTree::removeDataAllocator(KoRxClass* cls)
{
    if (!cls)
        return Kova::eInvalidInput;
    if (!m_allocators.remove(cls))
        return Kova::eKeyNotFound;
    return Kova::eOk;
}

KoRxClass* OxaBldgModelViewTree::getDataAllocator(int index) const
{
    return index >= 0 && index < m_allocators.length() ? m_allocators[index] : nullptr;
}

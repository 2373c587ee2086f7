// Members of the solid modeler's classes that this module defines for it.
#include "Brevox.h"

#include <new>

namespace Brevox {

void Vertex::deleteVertexSurfaceData()
{
    VertexSurfaceData* node = m_surfaceData;
    m_surfaceData = nullptr;
    while (node) {
        // The link is read before the node goes.
        VertexSurfaceData* next = node->next();
        delete node;
        node = next;
    }
}

void* Entity::operator new(std::size_t size)
{
    return ::operator new(size);
}

void Entity::operator delete(void* p)
{
    ::operator delete(p);
}

} // namespace Brevox

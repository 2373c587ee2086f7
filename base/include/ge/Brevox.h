// The few classes of the product's solid modeler that other libraries touch: the entity
// root, a vertex and the chain of surface data a vertex carries.
#pragma once

#include <cstddef>

namespace Brevox {

class Entity {
public:
    Entity() = default;
    virtual ~Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Entities are allocated and freed by the library that defines these operators.
    static void* operator new(std::size_t size);
    static void operator delete(void* p);
};

// One node of a vertex's surface data; the chain is linked through next.
class VertexSurfaceData {
public:
    explicit VertexSurfaceData(VertexSurfaceData* next = nullptr) : m_next(next) {}
    virtual ~VertexSurfaceData() = default;
    VertexSurfaceData(const VertexSurfaceData&) = delete;
    VertexSurfaceData& operator=(const VertexSurfaceData&) = delete;

    VertexSurfaceData* next() const { return m_next; }
    void setNext(VertexSurfaceData* next) { m_next = next; }

private:
    VertexSurfaceData* m_next;
};

class Vertex : public Entity {
public:
    Vertex() = default;
    ~Vertex() override { deleteVertexSurfaceData(); }

    VertexSurfaceData* surfaceData() const { return m_surfaceData; }
    // The vertex owns the chain from then on.
    void setSurfaceData(VertexSurfaceData* first) { m_surfaceData = first; }
    // Deletes every node of the chain and leaves the vertex without one.
    void deleteVertexSurfaceData();

private:
    VertexSurfaceData* m_surfaceData = nullptr;
};

} // namespace Brevox

// The graph of a drawing and the drawings it references: one node per drawing, edges from a drawing
// to those its external-reference blocks name.
#pragma once

#include "KoStatus.h"
#include "db/KoDbObjectId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KoDbDatabase;

namespace KoDb {
enum XrefStatus : int { kXrfNotAnXref = 0, kXrfResolved = 1, kXrfUnloaded = 2, kXrfUnreferenced = 3, kXrfFileNotFound = 4, kXrfUnresolved = 5 };
}

class KoDbXrefGraphNode {
public:
    KoDbXrefGraphNode(const wchar_t* name, KoDbObjectId blockId, KoDbDatabase* db = nullptr,
                      KoDb::XrefStatus status = KoDb::kXrfResolved);

    const wchar_t* name() const { return m_name.c_str(); }
    KoDbObjectId btrId() const { return m_block; }
    KoDbDatabase* database() const { return m_db; }
    void setDatabase(KoDbDatabase* db) { m_db = db; }
    KoDb::XrefStatus xrefStatus() const { return m_status; }
    void setXrefStatus(KoDb::XrefStatus s) { m_status = s; }
    // Referenced only through another reference, not by the host drawing itself.
    bool isNested() const
    {
        for (const KoDbXrefGraphNode* n : m_in)
            if (n->m_in.empty())
                return false;
        return !m_in.empty();
    }

    int numOut() const { return static_cast<int>(m_out.size()); }
    KoDbXrefGraphNode* out(int i) const { return i >= 0 && i < numOut() ? m_out[static_cast<std::size_t>(i)] : nullptr; }
    int numIn() const { return static_cast<int>(m_in.size()); }
    KoDbXrefGraphNode* in(int i) const { return i >= 0 && i < numIn() ? m_in[static_cast<std::size_t>(i)] : nullptr; }
    Kova::ErrorStatus setEdgeTo(KoDbXrefGraphNode* to);

    // A mark for walks (1 is the one the Parts test).
    bool isMarkedAs(std::uint32_t mark) const { return (m_marks & mark) != 0; }
    void markAs(std::uint32_t mark) { m_marks |= mark; }
    void clearMark(std::uint32_t mark) { m_marks &= ~mark; }

private:
    std::wstring m_name;
    KoDbObjectId m_block;
    KoDbDatabase* m_db;
    KoDb::XrefStatus m_status;
    std::vector<KoDbXrefGraphNode*> m_out, m_in;
    std::uint32_t m_marks = 0;
};

class KoDbXrefGraph {
public:
    KoDbXrefGraph() = default;
    KoDbXrefGraph(const KoDbXrefGraph&) = delete;
    KoDbXrefGraph& operator=(const KoDbXrefGraph&) = delete;

    // The graph owns its nodes; the first added is the root (the host drawing).
    Kova::ErrorStatus addNode(KoDbXrefGraphNode* node);
    void reset() { m_nodes.clear(); }
    int numNodes() const { return static_cast<int>(m_nodes.size()); }
    KoDbXrefGraphNode* node(int i) const;
    KoDbXrefGraphNode* hostDwg() const { return node(0); }
    KoDbXrefGraphNode* rootNode() const { return node(0); }
    KoDbXrefGraphNode* xrefNode(const KoDbDatabase* db) const;
    KoDbXrefGraphNode* xrefNode(KoDbObjectId btrId) const;
    KoDbXrefGraphNode* xrefNode(const wchar_t* name) const;
    bool isEmpty() const { return m_nodes.empty(); }
    void clearAllMarks(std::uint32_t mark);

private:
    std::vector<std::unique_ptr<KoDbXrefGraphNode>> m_nodes;
};

// Builds the graph of db: its node first (no name, null block, resolved), then one node per drawing
// its external-reference blocks name, nested drawings too. Unresolved references appear with their
// status when includeGhosts.
Kova::ErrorStatus kodbGetHostDwgXrefGraph(KoDbDatabase* db, KoDbXrefGraph& graph, bool includeGhosts = false);
// The graph of the editor's current drawing (ed/KoEdXref.h).
Kova::ErrorStatus koedGetCurDwgXrefGraph(KoDbXrefGraph& graph, bool includeGhosts = false);

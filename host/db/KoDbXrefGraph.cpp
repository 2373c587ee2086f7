/*
 * Builds the graph of a drawing and the drawings it references, walking down from the host through
 * the reference blocks of each block table. The graph owns its nodes; edges are plain pointers,
 * recorded at both ends. Looking nodes up by database is what ends the walk: a drawing already in
 * the graph gets another edge but is not walked again, so circular references terminate.
 */
#include "db/KoDbXrefGraph.h"

#include "db/KoDbHostApplicationServices.h"

#include "KoDbInternal.h"
#include "KoText.h"
#include "db/KoDbBlockTable.h"

#include <algorithm>

KoDbXrefGraphNode::KoDbXrefGraphNode(const wchar_t* name, KoDbObjectId blockId, KoDbDatabase* db,
                                     KoDb::XrefStatus status)
    : m_name(name ? name : L""), m_block(blockId), m_db(db), m_status(status)
{
}

Kova::ErrorStatus KoDbXrefGraphNode::setEdgeTo(KoDbXrefGraphNode* to)
{
    // A drawing that references itself gets no edge; addReferences goes on regardless.
    if (!to || to == this)
        return Kova::eInvalidInput;
    // A repeated edge is still eOk but is not added, which keeps m_out and m_in in step.
    if (std::find(m_out.begin(), m_out.end(), to) == m_out.end()) {
        m_out.push_back(to);
        to->m_in.push_back(this);
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoDbXrefGraph::addNode(KoDbXrefGraphNode* node)
{
    if (!node)
        return Kova::eNullObjectPointer;
    // Taking the same pointer twice would give it two owners and delete it twice.
    for (const auto& n : m_nodes)
        if (n.get() == node)
            return Kova::eDuplicateKey;
    m_nodes.emplace_back(node);
    return Kova::eOk;
}

KoDbXrefGraphNode* KoDbXrefGraph::node(int i) const
{
    return i >= 0 && i < numNodes() ? m_nodes[static_cast<std::size_t>(i)].get() : nullptr;
}

KoDbXrefGraphNode* KoDbXrefGraph::xrefNode(const KoDbDatabase* db) const
{
    // Nodes without a loaded drawing hold a null database, so a null db must match nothing rather
    // than the first of those.
    for (const auto& n : m_nodes)
        if (db && n->database() == db)
            return n.get();
    return nullptr;
}

KoDbXrefGraphNode* KoDbXrefGraph::xrefNode(KoDbObjectId btrId) const
{
    for (const auto& n : m_nodes)
        if (!btrId.isNull() && n->btrId() == btrId)
            return n.get();
    return nullptr;
}

KoDbXrefGraphNode* KoDbXrefGraph::xrefNode(const wchar_t* name) const
{
    for (const auto& n : m_nodes)
        if (name && kohost::equalsNoCase(n->name(), name))
            return n.get();
    return nullptr;
}

void KoDbXrefGraph::clearAllMarks(std::uint32_t mark)
{
    for (const auto& n : m_nodes)
        n->clearMark(mark);
}

namespace {

void addReferences(KoDbXrefGraph& graph, KoDbXrefGraphNode* from, const KoDbDatabase* db, bool ghosts)
{
    const auto* bt = kohost::peek<KoDbBlockTable>(db->blockTableId());
    if (!bt)
        return;
    for (const KoDbObjectId& id : bt->recordIds()) {
        const auto* btr = kohost::peek<KoDbBlockTableRecord>(id);
        if (!btr || id.isErased() || !btr->isFromExternalReference())
            continue;
        KoDbDatabase* xdb = btr->xrefDatabase(true);
        if (!xdb && !ghosts)
            continue;
        // A drawing referenced twice is one node with two edges.
        KoDbXrefGraphNode* node = xdb ? graph.xrefNode(xdb) : nullptr;
        const bool isNew = !node;
        if (isNew) {
            const auto status = xdb                                   ? KoDb::kXrfResolved
                                : btr->xrefStatus() == KoDb::kXrfUnresolved ? KoDb::kXrfUnresolved
                                                                            : KoDb::kXrfFileNotFound;
            node = new KoDbXrefGraphNode(btr->name().c_str(), id, xdb, status);
            // Added before the walk goes below it, so that a reference leading back here finds
            // this node instead of making another.
            graph.addNode(node);
        }
        from->setEdgeTo(node);
        // If the host references A and B and both reference C, C is walked under A only; B just
        // gains an edge to it.
        if (isNew && xdb)
            addReferences(graph, node, xdb, ghosts);
    }
}

} // namespace

Kova::ErrorStatus kodbGetHostDwgXrefGraph(KoDbDatabase* db, KoDbXrefGraph& graph, bool includeGhosts)
{
    if (!db) {
        graph.reset();
        return Kova::eNoDatabase;
    }
    // A caller's own root node for db, with nothing below it yet, is kept: callers hold on to it.
    KoDbXrefGraphNode* root = graph.rootNode();
    // A graph already filled for db has outgoing edges at its root, so a second call starts afresh
    // instead of adding to it.
    if (!root || root->database() != db || graph.numNodes() != 1 || root->numOut() != 0) {
        graph.reset();
        // The root stands for no reference block, hence the empty name and null id; it is found by
        // database.
        root = new KoDbXrefGraphNode(L"", KoDbObjectId(), db, KoDb::kXrfResolved);
        graph.addNode(root);
    }
    addReferences(graph, root, db, includeGhosts);
    return Kova::eOk;
}


// The work of a drawing's progressive update: the add-on objects still to be regenerated, a
// slice at a time, and the complete draw of the display once the last is done. The drawing's
// packet holds it while its document is active; the module parks it while another is.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

#include <deque>
#include <unordered_set>

class OXABASE_EXPORT OxaPuResultMgr {
public:
    // Objects already waiting keep their place; the number added.
    int add(const KoDbObjectId* ids, int count);
    // Regenerates the next objects still in the drawing, at most budget of them (those gone
    // meanwhile are passed by and count for nothing); the number regenerated.
    int regenerateNext(int budget);
    int pendingCount() const { return static_cast<int>(m_queue.size()); }
    bool isPending(const KoDbObjectId& id) const { return m_queued.count(id) != 0; }
    // Moves what other holds to the end of this one (other is left empty).
    void takeFrom(OxaPuResultMgr& other);
    void clear();

private:
    std::deque<KoDbObjectId> m_queue;
    std::unordered_set<KoDbObjectId> m_queued;
};

class OXABASE_EXPORT OxaPuRegeneratorMgr {
public:
    // The display is drawn again in full once the last slice is done.
    bool completeDrawDue = false;
};

/*
 * Keeps evaluation callbacks in one list in the host's area and calls them, lowest order first,
 * when the evaluation of an action begins or ends. Adding and removing change that list at once,
 * while firing walks a copy and checks each callback against the live list before calling it. The
 * list holds plain pointers and deletes none of them, so a callback must be removed before its
 * object goes away.
 */
#include "assoc/KoDbAssocManager.h"

#include "KoHost.h"

#include <algorithm>
#include <vector>

namespace {

struct AssocArea : kohost::KoHostArea {
    struct Entry {
        KoDbAssocEvaluationCallback* callback;
        int order;
    };
    std::vector<Entry> callbacks;
};

AssocArea& assocArea()
{
    return kohost::KoHost::instance().area<AssocArea>();
}

// A copy, so that a callback may add or remove callbacks while they run.
std::vector<KoDbAssocEvaluationCallback*> callbacksInOrder()
{
    std::vector<KoDbAssocEvaluationCallback*> out;
    for (const AssocArea::Entry& e : assocArea().callbacks)
        out.push_back(e.callback);
    return out;
}

} // namespace

void KoDbAssocManager::addGlobalEvaluationCallback(KoDbAssocEvaluationCallback* callback, int order)
{
    if (!callback)
        return;
    // A callback added again moves to its new order instead of being listed, and called, twice.
    removeGlobalEvaluationCallback(callback);
    auto& cbs = assocArea().callbacks;
    // The new entry goes before the first greater order, so equal orders run in the order they
    // were added: a 5 added to 0, 5, 9 lands just before the 9.
    auto at =
        std::find_if(cbs.begin(), cbs.end(), [order](const AssocArea::Entry& e) { return e.order > order; });
    cbs.insert(at, AssocArea::Entry{callback, order});
}

void KoDbAssocManager::removeGlobalEvaluationCallback(KoDbAssocEvaluationCallback* callback)
{
    auto& cbs = assocArea().callbacks;
    cbs.erase(std::remove_if(cbs.begin(), cbs.end(),
                             [callback](const AssocArea::Entry& e) { return e.callback == callback; }),
              cbs.end());
}

bool KoDbAssocManager::hasGlobalEvaluationCallback(const KoDbAssocEvaluationCallback* callback)
{
    const auto& cbs = assocArea().callbacks;
    return std::any_of(cbs.begin(), cbs.end(),
                       [callback](const AssocArea::Entry& e) { return e.callback == callback; });
}

void KoDbAssocManager::fireBeginActionEvaluation(KoDbAssocAction* action)
{
    // A callback that ran earlier in this loop may have removed a later one, so the live list is
    // asked before each call. One added during the loop is not in the copy and first hears the
    // next event.
    for (KoDbAssocEvaluationCallback* cb : callbacksInOrder())
        if (hasGlobalEvaluationCallback(cb))
            cb->beginActionEvaluation(action);
}

void KoDbAssocManager::fireEndActionEvaluation(KoDbAssocAction* action)
{
    for (KoDbAssocEvaluationCallback* cb : callbacksInOrder())
        if (hasGlobalEvaluationCallback(cb))
            cb->endActionEvaluation(action);
}

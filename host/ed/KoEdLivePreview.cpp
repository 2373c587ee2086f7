#include "ed/KoEdLivePreview.h"

#include "KoHost.h"

#include <algorithm>
#include <vector>

namespace {

struct LivePreviewArea : kohost::KoHostArea {
    std::vector<KoEdLivePreviewReactor*> reactors;
};

std::vector<KoEdLivePreviewReactor*>& reactors()
{
    return kohost::KoHost::instance().area<LivePreviewArea>().reactors;
}

} // namespace

bool koedAddLivePreviewReactor(KoEdLivePreviewReactor* reactor)
{
    auto& all = reactors();
    if (!reactor || std::find(all.begin(), all.end(), reactor) != all.end())
        return false;
    all.push_back(reactor);
    return true;
}

bool koedRemoveLivePreviewReactor(KoEdLivePreviewReactor* reactor)
{
    auto& all = reactors();
    auto it = std::find(all.begin(), all.end(), reactor);
    if (it == all.end())
        return false;
    all.erase(it);
    return true;
}

int koedLivePreviewWillStart(KoApDocument* doc)
{
    int refusal = 0;
    kohost::forEachStillListed(reactors(), [&](KoEdLivePreviewReactor* r) {
        if (!refusal)
            refusal = r->onPreviewWillStart(doc);
    });
    return refusal;
}

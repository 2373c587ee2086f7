// Live previews: before the editor shows what a tool or property would change, the live-preview
// reactors are asked; any of them can refuse it.
#pragma once

#include "KoStatus.h"

class KoApDocument;

class KoEdLivePreviewReactor {
public:
    virtual ~KoEdLivePreviewReactor() = default;
    // 0 lets the preview start; any other value refuses it.
    virtual int onPreviewWillStart(KoApDocument* doc) = 0;
};

// Reactors are not owned; false for null or one added twice (removing one not added).
bool koedAddLivePreviewReactor(KoEdLivePreviewReactor* reactor);
bool koedRemoveLivePreviewReactor(KoEdLivePreviewReactor* reactor);
// Asks the reactors in the order they came; the first refusal, or 0 when all allow it.
int koedLivePreviewWillStart(KoApDocument* doc);

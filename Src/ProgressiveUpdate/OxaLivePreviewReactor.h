// Refuses the host's live preview while add-on objects are selected (their display is not
// previewed by the host). Registers itself with the host while it lives.
#pragma once

#include "App/OxaCoreExport.h"
#include "ed/KoEdLivePreview.h"

class OXACORE_EXPORT OxaLivePreviewReactor : public KoEdLivePreviewReactor {
public:
    // The answer that refuses a preview.
    static constexpr int kRefused = 20117;

    OxaLivePreviewReactor();
    ~OxaLivePreviewReactor() override;
    OxaLivePreviewReactor(const OxaLivePreviewReactor&) = delete;
    OxaLivePreviewReactor& operator=(const OxaLivePreviewReactor&) = delete;

    // kRefused when the pick-first set holds an add-on object, else 0.
    int onPreviewWillStart(KoApDocument* doc) override;
};

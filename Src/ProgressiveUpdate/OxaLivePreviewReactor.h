// Follows the editor for live previews. Attaches itself to the host editor while it lives.
#pragma once

#include "App/OxaCoreExport.h"
#include "ed/KoEditor.h"

class OXACORE_EXPORT OxaLivePreviewReactor : public KoEditorReactor {
public:
    OxaLivePreviewReactor();
    ~OxaLivePreviewReactor() override;
    OxaLivePreviewReactor(const OxaLivePreviewReactor&) = delete;
    OxaLivePreviewReactor& operator=(const OxaLivePreviewReactor&) = delete;
};

// The module's editor reactor: follows the host's commands for the documents' data.
// Attaches itself to the host editor while it lives.
#pragma once

#include "App/OxaCoreExport.h"
#include "ed/KoEditor.h"

class KoDbDatabase;

class OXACORE_EXPORT OxaBaseEditorReactor : public KoEditorReactor {
public:
    OxaBaseEditorReactor();
    ~OxaBaseEditorReactor() override;
    OxaBaseEditorReactor(const OxaBaseEditorReactor&) = delete;
    OxaBaseEditorReactor& operator=(const OxaBaseEditorReactor&) = delete;

    // VIEWSIZE now, or the value read last when the variable cannot be read.
    double viewSize();

private:
    double m_viewSize = 0.0;
};

// The module's editor reactor: keeps the current document's data in step with the commands
// that run (their flags and nesting level) and with the pick-first set. Attaches itself to the
// host editor while it lives.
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

    // The work after a drawing was opened in its document / after a DXF import; each marks
    // the drawing's data as handled.
    static void staticInitialDwgFileOpenComplete(KoDbDatabase* db);
    static void staticDxfInComplete(KoDbDatabase* db);

    // VIEWSIZE now, or the value read last when the variable cannot be read.
    double viewSize();

    void commandWillStart(const wchar_t* cmdStr) override;
    void commandEnded(const wchar_t* cmdStr) override;
    void commandCancelled(const wchar_t* cmdStr) override;
    void commandFailed(const wchar_t* cmdStr) override;
    void pickfirstModified() override;
    void initialDwgFileOpenComplete(KoDbDatabase* db) override;
    void dxfInComplete(KoDbDatabase* db) override;

private:
    // The end steps every way a command ends shares.
    void commonCommandEndedCleanup(const wchar_t* cmdStr);

    double m_viewSize = 0.0;
};

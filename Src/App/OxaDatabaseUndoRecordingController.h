// Switches a drawing's undo recording off for a scope and puts it back as it was.
#pragma once

#include "App/OxaCoreExport.h"

class KoDbDatabase;

class OXACORE_EXPORT OxaDatabaseUndoRecordingController {
public:
    explicit OxaDatabaseUndoRecordingController(KoDbDatabase* db);
    ~OxaDatabaseUndoRecordingController();
    OxaDatabaseUndoRecordingController(const OxaDatabaseUndoRecordingController&) = delete;
    OxaDatabaseUndoRecordingController& operator=(const OxaDatabaseUndoRecordingController&) = delete;

private:
    KoDbDatabase* m_db;
    bool m_wasRecording = false;
};

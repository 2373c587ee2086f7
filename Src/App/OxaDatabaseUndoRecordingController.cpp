/*
 * The constructor notes the state and the destructor compares against it, so the drawing is
 * switched only where needed; a null drawing makes both do nothing.
 */
#include "App/OxaDatabaseUndoRecordingController.h"

#include "db/KoDbDatabase.h"

OxaDatabaseUndoRecordingController::OxaDatabaseUndoRecordingController(KoDbDatabase* db) : m_db(db)
{
    if (!m_db)
        return;
    m_wasRecording = m_db->undoRecording();
    if (m_wasRecording)
        m_db->disableUndoRecording(true);
}

OxaDatabaseUndoRecordingController::~OxaDatabaseUndoRecordingController()
{
    if (m_db && m_db->undoRecording() != m_wasRecording)
        m_db->disableUndoRecording(!m_wasRecording);
}

/*
 * Turns the callbacks of one document's prompts into state that outlives the prompt. Selection and
 * undo results stay in the reactor, while the object-option flag sits in the document's data,
 * fetched again through the core service for each keyword callback; when service or data is
 * missing, that callback changes nothing. Going idle hands the database's queued notifications
 * over for processing.
 */
#include "App/OxaEdInputContextReactor.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "App/OxaHostAlive.h"
#include "KoResbuf.h"
#include "OxaBaseServices.h"
#include "OxaNotificationMgr.h"
#include "ap/KoApDocument.h"
#include "ed/KovaString.h"
#include "ed/select/KoEdInputPointManager.h"

#include <cwchar>

namespace {

OxaDocumentDataOxaCore* dataOf(KoApDocument* doc)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    return hub && doc ? hub->getDocumentData(doc) : nullptr;
}

} // namespace

OxaEdInputContextReactor::OxaEdInputContextReactor(KoApDocument* doc) : m_doc(doc)
{
    if ((m_mgr = m_doc ? m_doc->inputPointManager() : nullptr))
        m_mgr->addInputContextReactor(this);
}

OxaEdInputContextReactor::~OxaEdInputContextReactor()
{
    // A manager pointer that is not null does not prove that the manager still exists, so the host
    // is asked before it is touched.
    if (m_mgr && OxaCore::hostAlive())
        m_mgr->removeInputContextReactor(this);
}

void OxaEdInputContextReactor::getLastSelSet(KoDbObjectIdArray& ids) const
{
    ids = m_lastSelSet;
}

void OxaEdInputContextReactor::endGetPoint(int returnStatus, const KoGePoint3d&, const wchar_t*& keyword)
{
    // The keyword as the host returns it: exactly "Undo".
    m_undoing = returnStatus == KoRes::kKeyword && keyword && std::wcscmp(keyword, L"Undo") == 0;
}

void OxaEdInputContextReactor::beginGetKeyword(const wchar_t*, int, const wchar_t*)
{
    // Cleared at the start of a keyword prompt, so a choice from an earlier prompt cannot linger.
    if (OxaDocumentDataOxaCore* data = dataOf(m_doc))
        data->m_ucsObjectActive = false;
}

void OxaEdInputContextReactor::endGetKeyword(int returnStatus, const wchar_t*& keyword)
{
    if (returnStatus != KoRes::kKeyword || !keyword)
        return;
    OxaDocumentDataOxaCore* data = dataOf(m_doc);
    // The same keyword in another command leaves the flag alone.
    if (data && data->ucsCommandActive() && std::wcscmp(keyword, KovaString::ucsobject) == 0)
        data->m_ucsObjectActive = true;
}

void OxaEdInputContextReactor::endSSGet(int, const KoArray<KoDbObjectId>& ss)
{
    // Also a cancelled selection: what the host returned is the last selection.
    m_lastSelSet = ss;
}

void OxaEdInputContextReactor::beginQuiescentState()
{
    KoDbDatabase* db = m_doc ? m_doc->database() : nullptr;
    OxaBaseServices* base = db ? OxaBaseServices::service() : nullptr;
    if (base && base->notificationMgr())
        base->notificationMgr()->processQueuedNotifications(db);
}

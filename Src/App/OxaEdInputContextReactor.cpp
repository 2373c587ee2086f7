#include "App/OxaEdInputContextReactor.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "App/OxaHostAlive.h"
#include "KoResbuf.h"
#include "KoText.h"
#include "ap/KoApDocument.h"
#include "ed/select/KoEdInputPointManager.h"

OxaEdInputContextReactor::OxaEdInputContextReactor(KoApDocument* doc) : m_doc(doc)
{
    if (KoEdInputPointManager* mgr = m_doc ? m_doc->inputPointManager() : nullptr)
        mgr->addInputContextReactor(this);
}

OxaEdInputContextReactor::~OxaEdInputContextReactor()
{
    if (!m_doc || !OxaCore::hostAlive())
        return;
    if (KoEdInputPointManager* mgr = m_doc->inputPointManager())
        mgr->removeInputContextReactor(this);
}

void OxaEdInputContextReactor::getLastSelSet(KoDbObjectIdArray& ids) const
{
    ids = m_lastSelSet;
}

void OxaEdInputContextReactor::beginGetPoint(const KoGePoint3d*, const wchar_t*, int, const wchar_t*)
{
    m_undoing = false;
}

namespace {

// The object option of the coordinate-system command marks its document's data.
void noteUcsObjectOption(KoApDocument* doc, int returnStatus, const wchar_t* keyword)
{
    if (returnStatus != KoRes::kKeyword || !keyword || !kohost::equalsNoCase(keyword, L"OBject"))
        return;
    OxaCoreServices* hub = OxaCoreServices::service();
    OxaDocumentDataOxaCore* data = hub && doc ? hub->getDocumentData(doc) : nullptr;
    if (data && data->ucsCommandActive())
        data->m_ucsObjectActive = true;
}

} // namespace

void OxaEdInputContextReactor::endGetPoint(int returnStatus, const KoGePoint3d&, const wchar_t*& keyword)
{
    m_undoing = returnStatus == KoRes::kKeyword && keyword && kohost::equalsNoCase(keyword, L"Undo");
    noteUcsObjectOption(m_doc, returnStatus, keyword);
}

void OxaEdInputContextReactor::endGetKeyword(int returnStatus, const wchar_t*& keyword)
{
    noteUcsObjectOption(m_doc, returnStatus, keyword);
}

void OxaEdInputContextReactor::endSSGet(int returnStatus, const KoArray<KoDbObjectId>& ss)
{
    if (returnStatus == KoRes::kNorm)
        m_lastSelSet = ss;
}

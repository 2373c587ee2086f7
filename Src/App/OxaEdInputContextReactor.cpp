#include "App/OxaEdInputContextReactor.h"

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

void OxaEdInputContextReactor::endGetPoint(int returnStatus, const KoGePoint3d&, const wchar_t*& keyword)
{
    m_undoing = returnStatus == KoRes::kKeyword && keyword && kohost::equalsNoCase(keyword, L"Undo");
}

void OxaEdInputContextReactor::endSSGet(int returnStatus, const KoArray<KoDbObjectId>& ss)
{
    if (returnStatus == KoRes::kNorm)
        m_lastSelSet = ss;
}

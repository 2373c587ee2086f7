#include "Prompt/OxaUiPrNestedEntitySet.h"

#include "OxaBaseUcs.h"
#include "OxaBaseUtils.h"
#include "OxaDbUtils.h"
#include "OxaEntityCollectorFilter.h"
#include "Prompt/OxaUiPrEntitySet.h"
#include "Utils/OxauVariables.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbEntity.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbDimension.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ed/select/KoEdSelection.h"
#include "ge/KoGeTol.h"

OxaUiPrNestedEntitySet* OxaUiPrNestedEntitySet::m_currentPromptObj = nullptr;

OxaUiPrNestedEntitySet::OxaUiPrNestedEntitySet(const wchar_t* message, const wchar_t* keywords)
    : OxaUiPrBase(message, keywords), m_filter(*this)
{
}

OxaUiPrNestedEntitySet::~OxaUiPrNestedEntitySet()
{
    if (m_currentPromptObj == this)
        m_currentPromptObj = nullptr;
    freeDataBucket();
}

Kova::ErrorStatus OxaUiPrNestedEntitySet::setFilterLockedLayers(bool on)
{
    m_filterLockedLayers = on;
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiPrNestedEntitySet::setDisallowPickfirstSet(bool on)
{
    m_disallowPickfirstSet = on;
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiPrNestedEntitySet::setRejectNonCurrentSpace(bool on)
{
    m_rejectNonCurrentSpace = on;
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiPrNestedEntitySet::setRejectPaperSpaceViewport(bool on)
{
    m_rejectPaperSpaceViewport = on;
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiPrNestedEntitySet::setFilterEntitiesNotInWorkSet(bool on)
{
    m_filterNotInWorkSet = on;
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiPrNestedEntitySet::setUseCrossingWindow(bool on, const KoGePoint3d& first,
                                                               const KoGePoint3d& second)
{
    m_useCrossingWindow = false;
    if (!on)
        return Kova::eOk;
    if (first.isEqualTo(second, KoGeContext::gTol))
        return Kova::eInvalidInput;
    m_corner1 = first;
    m_corner2 = second;
    m_useCrossingWindow = true;
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiPrNestedEntitySet::setUseCurrentViewport(bool on)
{
    m_useCrossingWindow = false;
    if (!on)
        return Kova::eOk;
    KoGePoint3d center, viewDir(0, 0, 1);
    KoGePoint2d screen(1, 1);
    double height = 0, twist = 0;
    Oxau::getSysVar(L"VIEWCTR", center);
    Oxau::getSysVar(L"VIEWSIZE", height);
    Oxau::getSysVar(L"SCREENSIZE", screen);
    Oxau::getSysVar(L"VIEWTWIST", twist);
    if (screen.y <= 0)
        return Kova::eInvalidInput;
    const double width = height * screen.x / screen.y;
    KoGeVector3d d = Oxa::ucsToWcs(viewDir.asVector());
    if (d.isZeroLength())
        return Kova::eInvalidInput;
    d.normalize();
    KoGeVector3d y = d.crossProduct(d.perpVector().normal()).normal();
    y.rotateBy(-twist, d);
    const KoGeVector3d x = d.crossProduct(y);
    const KoGeVector3d half = Oxa::wcsToUcs(KoGePoint3d::kOrigin + (x * (width / 2) + y * (height / 2))).asVector() -
                              Oxa::wcsToUcs(KoGePoint3d::kOrigin).asVector();
    return setUseCrossingWindow(true, center + half, center - half);
}

Kova::ErrorStatus OxaUiPrNestedEntitySet::addAllowedClass(KoRxClass* cls, bool exactClassOnly)
{
    if (!cls)
        return Kova::eInvalidInput;
    return m_allowedClasses.add(cls, exactClassOnly);
}

void OxaUiPrNestedEntitySet::getAllowableClassTypes() { m_allowableClasses = m_allowedClasses.expanded(); }

bool OxaUiPrNestedEntitySet::isCorrectClassType(KoRxClass* cls) const
{
    return m_allowableClasses.isEmpty() || m_allowableClasses.contains(cls);
}

bool OxaUiPrNestedEntitySet::blockReferencesAllowed() const
{
    return m_allowedClasses.allowsClassOf(KoDbBlockReference::desc());
}

void OxaUiPrNestedEntitySet::appendFilter(OxaEntityCollectorFilter* filter)
{
    if (filter && std::find(m_collectors.begin(), m_collectors.end(), filter) == m_collectors.end())
        m_collectors.push_back(filter);
}

int OxaUiPrNestedEntitySet::entityLocation(int index) const
{
    return index >= 0 && index < static_cast<int>(m_locations.size()) ? m_locations[static_cast<size_t>(index)] : 0;
}

bool OxaUiPrNestedEntitySet::wasTransspatiallySelected(int index) const { return !idOfVPPickedThrough(index).isNull(); }

KoDbObjectId OxaUiPrNestedEntitySet::idOfVPPickedThrough(int index) const
{
    return index >= 0 && index < m_viewports.length() ? m_viewports[index] : KoDbObjectId();
}

KoGeMatrix3d OxaUiPrNestedEntitySet::modelToWorldTransform(int index) const
{
    KoGeMatrix3d xform;
    if (index < 0 || index >= m_results.length() || m_results.at(index).path.isEmpty())
        return xform;
    if (Oxa::modelToWorldTransform(m_results.at(index).path, xform) != Kova::eOk)
        return KoGeMatrix3d::kIdentity;
    return xform;
}

KoGeMatrix3d OxaUiPrNestedEntitySet::worldToModelTransform(int index) const
{
    return modelToWorldTransform(index).inverse();
}

void OxaUiPrNestedEntitySet::cleanPickfirstSet()
{
    if (m_skipFullReset)
        return;
    const kods_name none = {0, 0};
    koedSSSetFirst(none, none);
}

void OxaUiPrNestedEntitySet::calculateEntLocation()
{
    m_locations.clear();
    KoDbDatabase* working = kodbHostApplicationServices()->workingDatabase();
    for (const OxaIdAndBlockRefPathContainer::Entry& e : m_results)
        m_locations.push_back(e.id.database() != working ? 2 : e.path.isEmpty() ? 0 : 1);
}

void OxaUiPrNestedEntitySet::freeDataBucket()
{
    for (DataBucket& bucket : m_dataBuckets)
        for (OxaEntityCollectorData* d : bucket)
            delete d;
    m_dataBuckets.clear();
}

void OxaUiPrNestedEntitySet::clearResults()
{
    m_results.clear();
    m_locations.clear();
    m_viewports.removeAll();
    freeDataBucket();
}

void OxaUiPrNestedEntitySet::addResult(const KoDbObjectId& id, const KoDbObjectIdArray& path, const DataBucket& data,
                                       const KoDbObjectId& viewport)
{
    m_results.append(id, path);
    m_dataBuckets.push_back(data);
    m_viewports.append(viewport);
}

void OxaUiPrNestedEntitySet::removeResult(int index)
{
    if (index < 0 || index >= m_results.length())
        return;
    m_results.removeAt(index);
    if (index < static_cast<int>(m_dataBuckets.size())) {
        for (OxaEntityCollectorData* d : m_dataBuckets[static_cast<size_t>(index)])
            delete d;
        m_dataBuckets.erase(m_dataBuckets.begin() + index);
    }
    if (index < m_viewports.length())
        m_viewports.removeAt(index);
}

void OxaUiPrNestedEntitySet::extractEntAndBlockRefPath(const resbuf* list, KoDbObjectId& object,
                                                       KoDbObjectIdArray& path)
{
    object = KoDbObjectId();
    path.removeAll();
    KoDbObjectIdArray names;
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
        if (rb->restype != KoRt::kEName)
            continue;
        KoDbObjectId id;
        Oxa::enameToObjId(rb->resval.rlname, id);
        names.append(id);
    }
    if (names.isEmpty())
        return;
    object = names.first();
    for (int i = names.length() - 1; i >= 1; --i)
        path.append(names[i]);
}

int OxaUiPrNestedEntitySet::indexOfTopMostNonXref(const KoDbObjectIdArray& path)
{
    for (int i = 0; i < path.length(); ++i) {
        KoDbObjectPointer<KoDbBlockReference> ref(path[i], KoDb::kForRead);
        if (ref.openStatus() == Kova::eOk) {
            KoDbObjectPointer<KoDbBlockTableRecord> block(ref->blockTableRecord(), KoDb::kForRead);
            if (block.openStatus() == Kova::eOk && !block->isFromExternalReference())
                return i;
            continue;
        }
        KoDbObjectPointer<KoDbDimension> dim(path[i], KoDb::kForRead);
        if (dim.openStatus() == Kova::eOk)
            return i;
    }
    return -1;
}

void OxaUiPrNestedEntitySet::enableNestedHighlightHelper()
{
    KoApDocument* doc = curDoc();
    if (m_helperDoc || !doc)
        return;
    m_helperDoc = doc;
    addSSgetFilterInputContextReactor(doc, &m_filter);
    if (KoEdInputPointManager* manager = kohost::inputPointManager(doc))
        manager->turnOnForcedPick();
    kohost::setAllowDuplicateSelection(doc, true);
}

void OxaUiPrNestedEntitySet::disableNestedHighlightHelper()
{
    KoApDocument* doc = m_helperDoc;
    m_helperDoc = nullptr;
    if (!doc || !kodocManager() || !kodocManager()->isOpen(doc))
        return;
    kohost::setAllowDuplicateSelection(doc, false);
    if (KoEdInputPointManager* manager = kohost::inputPointManager(doc))
        manager->turnOffForcedPick();
    removeSSgetFilterInputContextReactor(doc, &m_filter);
}

bool OxaUiPrNestedEntitySet::verifyPickfirstSet()
{
    KoDbObjectIdArray pickfirst;
    if (m_disallowPickfirstSet || !OxaUiPrEntitySet::recordedPickfirst(pickfirst)) {
        cleanPickfirstSet();
        return false;
    }
    clearResults();
    OxaUiPrEntitySet::takePickfirst(
        pickfirst, m_filterNotInWorkSet, [this](KoRxClass* cls) { return isCorrectClassType(cls); },
        [this](const KoDbEntity* e) { return m_filterLockedLayers && Oxa::isOnLockedLayer(e, false); },
        [this](const KoDbObjectId& id) { addResult(id, KoDbObjectIdArray(), DataBucket(), KoDbObjectId()); });
    m_locations.assign(static_cast<size_t>(m_results.length()), 0);
    cleanPickfirstSet();
    return !m_results.isEmpty();
}

resbuf* OxaUiPrNestedEntitySet::keywordCallback(const wchar_t* keyword)
{
    if (!m_currentPromptObj || !keyword || !*keyword)
        return nullptr;
    resbuf* rb = koutNewRb(KoRt::kShort);
    if (!rb)
        return nullptr;
    rb->resval.rint = -1;
    m_currentPromptObj->m_pickedKeyWord = keyword;
    return rb;
}

OxaUiPr::Status OxaUiPrNestedEntitySet::go()
{
    m_pickedKeyWord.Empty();
    clearResults();
    getAllowableClassTypes();
    if (verifyPickfirstSet())
        return OxaUiPr::eOk;

    enableNestedHighlightHelper();
    // Off again on every way out: a collector or a callback that throws must not leave the
    // filter attached to the document.
    struct HelperOff {
        OxaUiPrNestedEntitySet* set;
        ~HelperOff() { set->disableNestedHighlightHelper(); }
    } helperOff{this};
    const OxaRmCString keywords = keyWords();
    m_selSet.setKeywordCallback(keywords.GetString(), &OxaUiPrNestedEntitySet::keywordCallback);
    m_selSet.setAllowNested(true);
    m_selSet.setAllowTransspatial(m_allowTransspatial);
    m_selSet.setRejectNonCurrentSpace(m_rejectNonCurrentSpace);
    m_selSet.setRejectPaperSpaceViewport(m_rejectPaperSpaceViewport);
    m_selSet.addExcludedKeyword(OxaKovaSelSet::kAll);
    m_selSet.addExcludedKeyword(OxaKovaSelSet::kPrevious);
    m_selSet.setTreatErrorAsNone(false);

    int status;
    {
        struct Running {
            explicit Running(OxaUiPrNestedEntitySet* p) { m_currentPromptObj = p; }
            ~Running() { m_currentPromptObj = nullptr; }
        } running(this);
        if (m_useCrossingWindow) {
            status = m_selSet.crossingSelect(m_corner1, m_corner2);
        } else {
            m_filter.setUserHighLightFlag(true);
            const OxaRmCString text = message();
            for (;;) {
                if (text.IsEmpty()) {
                    status = m_selSet.userSelect();
                } else {
                    OxaRmCString line;
                    line.Format(L"\n%s: ", text.GetString());
                    status = m_selSet.userSelect(line.GetString(), nullptr);
                }
                // A modeless interruption ends the prompt only where the caller allows it.
                if (status != OxaKovaSelSet::kModeless || m_allowModeless)
                    break;
            }
        }
    }
    disableNestedHighlightHelper(); // the guard's later call then does nothing

    const bool keywordPicked = *keyWordPicked() != L'\0';
    switch (status) {
    case OxaKovaSelSet::kSelected:
        if (keywordPicked)
            return OxaUiPr::eKeyWord;
        calculateEntLocation();
        return m_results.isEmpty() ? OxaUiPr::eNone : OxaUiPr::eOk;
    case OxaKovaSelSet::kNone:
        return OxaUiPr::eNone;
    case OxaKovaSelSet::kModeless:
        return OxaUiPr::eModeless;
    case OxaKovaSelSet::kError:
        return keywordPicked ? OxaUiPr::eKeyWord : OxaUiPr::eNone;
    default:
        return OxaUiPr::eCancel;
    }
}

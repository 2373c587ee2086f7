#include "OxaDatabaseData.h"

#include "OxaGiDrawableManager.h"

#include "OxaAppStamp.h"
#include "OxaDbEntityWarningData.h"
#include "OxaGsMarkerInfoMap.h"
#include "OxaInplaceEditorUtils.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDatabaseReactor.h"

#include "OxaCgGraphMgr.h"
#include "OxaDispRepMgr.h"
#include "OxaObjRelGraph.h"
#include "rx/KoRxSystem.h"

KORX_DEFINE(OxaDatabaseData, KoRxObject)
KORX_DEFINE_CREATABLE(OxaDatabaseDataOxaBase, OxaDatabaseData, nullptr, L"OxaBase70")

OxaDatabaseData::~OxaDatabaseData() = default;

Kova::ErrorStatus OxaDatabaseData::init()
{
    if (!m_database)
        korxAbort(L"OxaDatabaseData::init() NULL database!");
    return Kova::eOk;
}

OxaDatabaseDataOxaBase::~OxaDatabaseDataOxaBase()
{
    if (m_sessionWatch && database())
        database()->removeReactor(m_sessionWatch.get());
    OxaGsMarkerInfoMap::forgetDatabase(database());
    OxaDbEntityWarningData::forgetDatabase(database());
}

Kova::ErrorStatus OxaDatabaseDataOxaBase::init()
{
    Kova::ErrorStatus es = OxaDatabaseData::init();
    if (es != Kova::eOk)
        return es;
    m_graph = std::make_unique<OxaObjRelGraph>(database());
    m_regen = std::make_unique<OxaCgGraphMgr>();
    m_dispRep = std::make_unique<OxaDispRepMgr>(database());
    m_drawables = std::make_unique<OxaGiDrawableManager>(database());
    m_sessionWatch.reset(OxaInplaceEditorUtils::newSessionWatch());
    database()->addReactor(m_sessionWatch.get());
    // A drawing that was open before the packet type came is read already.
    takeFileVersionFromStamp();
    return Kova::eOk;
}

void OxaDatabaseDataOxaBase::takeFileVersionFromStamp()
{
    OxaAppStamp stamp;
    if (OxaAppStamp::read(database(), stamp))
        m_fileVersion = stamp.fileVersion;
    m_versionStamp.numbers[0] = productMajor;
    m_versionStamp.numbers[1] = productMinor;
    m_versionStamp.numbers[2] = productUpdate;
    m_versionStamp.numbers[3] = m_fileVersion;
}

void OxaDatabaseDataOxaBase::clearStartLists()
{
    m_startIds.clear();
    m_startRefIds.clear();
    m_commandMark = false;
}

void OxaDatabaseDataOxaBase::clearEndLists()
{
    m_endIds.clear();
    m_endRefIds.clear();
    m_commandMark = false;
}

#include "OxaDictBlockRefPath.h"

#include "OxaDbUtils.h"
#include "OxaDict.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"

OxaDictBlockRefPath::OxaDictBlockRefPath(KoDbDatabase* db) : m_db(db) {}

Kova::ErrorStatus OxaDictBlockRefPath::create(KoDbDatabase* db)
{
    return Oxa::namedDictionaryId(db, dictionaryName(), true, OxaDict::desc()).isNull() ? Kova::eInvalidInput
                                                                                       : Kova::eOk;
}

KoDbObjectId OxaDictBlockRefPath::dictionaryId() const
{
    return m_db ? Oxa::namedDictionaryId(m_db, dictionaryName(), false) : KoDbObjectId();
}

bool OxaDictBlockRefPath::isValid() const
{
    KoDbObjectPointer<OxaDict> dict(dictionaryId(), KoDb::kForRead);
    return dict.openStatus() == Kova::eOk;
}

bool OxaDictBlockRefPath::hasRecord(const wchar_t* name) const
{
    KoDbObjectPointer<OxaDict> dict(dictionaryId(), KoDb::kForRead);
    return dict.openStatus() == Kova::eOk && name && dict->has(name);
}

Kova::ErrorStatus OxaDictBlockRefPath::renameRecord(const wchar_t* oldName, const wchar_t* newName)
{
    const KoDbObjectId id = dictionaryId();
    if (id.isNull())
        return Kova::eNullObjectId;
    KoDbObjectPointer<OxaDict> dict(id, KoDb::kForWrite);
    if (Kova::ErrorStatus es = dict.openStatus())
        return es;
    return dict->setName(oldName, newName);
}

/*
 * Holds a single register of style kinds and a separate list of style records hidden from the
 * style manager. A kind checks its own arguments when constructed, and addStyle stores it only if
 * that check passed, after removing the kind of the same name and entering its classes in the
 * category register. The register owns the stored kinds and deletes them on removal or in its
 * destructor, so pointers from getItem last only until then.
 */
#include "App/OxaStyleRegister.h"

#include "OxaBaseUtils.h"
#include "OxaDbDictRecord.h"
#include "OxaDbEntity.h"
#include "OxaDict.h"
#include "OxaObjCategoryRegister.h"
#include "rx/KoRxClass.h"

#include <algorithm>

namespace {
OxaStyleRegister gStyleRegister;
}

OxaStyleRegisterData::OxaStyleRegisterData(const wchar_t* dictName, KoRxClass* objectClass, KoRxClass* styleClass,
                                           KoRxClass* dictClass, bool hasStandard)
{
    // All checks come before the first assignment, so a refused kind keeps an empty name and null
    // classes. The object class is not checked and may be null.
    if (!dictName || !*dictName || !styleClass || !styleClass->isDerivedFrom(OxaDbDictRecord::desc()) ||
        !dictClass || !dictClass->isDerivedFrom(OxaDict::desc()))
        return;
    m_dictName = dictName;
    m_objectClass = objectClass;
    m_styleClass = styleClass;
    m_dictClass = dictClass;
    m_hasStandard = hasStandard;
    m_valid = true;
}

KoDbObjectId OxaStyleRegisterData::getStyleIdFromObject(const OxaDbEntity* ent) const
{
    return ent ? ent->styleId() : KoDbObjectId();
}

OxaStyleRegister::OxaStyleRegister() = default;

OxaStyleRegister::~OxaStyleRegister()
{
    for (OxaStyleRegisterData* kind : m_kinds)
        delete kind;
}

OxaStyleRegister* OxaStyleRegister::instance() { return &gStyleRegister; }

bool OxaStyleRegister::getItem(int index, OxaStyleRegisterData*& kind) const
{
    kind = nullptr;
    if (index < 0 || index >= count() || !m_kinds[index]->isValid())
        return false;
    kind = m_kinds[index];
    return true;
}

bool OxaStyleRegister::getItem(int index, OxaRmCString& dictName, KoRxClass*& objectClass, KoRxClass*& styleClass,
                               KoRxClass*& dictClass, bool& hasStandard) const
{
    OxaStyleRegisterData* kind = nullptr;
    // On failure the output arguments keep the values the caller gave them.
    if (!getItem(index, kind))
        return false;
    kind->getDictName(dictName);
    objectClass = kind->getObjectClass();
    styleClass = kind->getEntryClass();
    dictClass = kind->getDictClass();
    hasStandard = kind->hasStandard();
    return true;
}

bool OxaStyleRegister::addStyle(OxaStyleRegisterData* kind, const wchar_t* category, bool skipObjectCategory)
{
    if (!kind)
        return false;
    // An invalid kind has an empty name, which no stored kind has, so this removes nothing for it.
    removeStyle(kind->dictName());
    if (!kind->isValid()) {
        delete kind;
        return false;
    }
    if (OxaObjCategoryRegister* cats = OxaObjCategoryRegister::instance()) {
        if (kind->getObjectClass() && !skipObjectCategory)
            cats->addObjCategory(category, kind->getObjectClass());
        if (kind->getDictClass())
            cats->addStyleCategory(category, kind->getDictClass());
    }
    m_kinds.push_back(kind);
    return true;
}

bool OxaStyleRegister::addStyle(const wchar_t* category, const wchar_t* dictName, KoRxClass* objectClass,
                                KoRxClass* styleClass, KoRxClass* dictClass, bool hasStandard,
                                bool skipObjectCategory)
{
    // The name is known here even when the kind turns out invalid (an invalid kind keeps
    // none), so the kind it was meant to replace goes either way.
    removeStyle(dictName);
    return addStyle(new OxaStyleRegisterData(dictName, objectClass, styleClass, dictClass, hasStandard), category,
                    skipObjectCategory);
}

void OxaStyleRegister::removeStyle(const wchar_t* dictName)
{
    if (!dictName)
        return;
    for (auto it = m_kinds.rbegin(); it != m_kinds.rend(); ++it) {
        // The reverse iterator must become a forward one for erase. With three kinds and a match
        // on the last, it.base() is end(), while std::next(it).base() points at index 2, the match
        // itself.
        if ((*it)->dictName().CompareNoCase(dictName) == 0) {
            delete *it;
            m_kinds.erase(std::next(it).base());
            return;
        }
    }
}

bool OxaStyleRegister::isVisibleInStyleMgr(const KoDbObjectId& recordId)
{
    // Stale ids are dropped before the lookup, which is why this query is not const.
    Oxa::removeInvalidObjectIds(m_hidden);
    return !m_hidden.contains(recordId);
}

bool OxaStyleRegister::setVisibleInStyleMgr(const KoDbObjectId& recordId, bool visible)
{
    if (visible && m_hidden.isEmpty())
        return false;
    Oxa::removeInvalidObjectIds(m_hidden);
    int at = -1;
    if (m_hidden.find(recordId, at)) {
        // Hiding a record that is already hidden changes nothing, hence false; only showing it
        // takes it off the list.
        if (!visible)
            return false;
        m_hidden.removeAt(at);
        return true;
    }
    // Past this point the record is not on the list, so showing it is no change, and only a live
    // id may be added.
    if (visible || recordId.isNull() || !recordId.isValid() || recordId.isErased())
        return false;
    KoRxClass* cls = recordId.objectClass();
    if (!cls || !cls->isDerivedFrom(OxaDbDictRecord::desc()))
        return false;
    m_hidden.append(recordId);
    return true;
}

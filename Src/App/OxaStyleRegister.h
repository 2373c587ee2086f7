// The style kinds of the product: for each, the drawing dictionary that holds the styles, the
// class of the objects that use them, the class of the style records and of the dictionary.
// The style manager walks it to find the dictionaries to show; it also keeps the style
// records hidden from the style manager.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "db/KoDbObjectId.h"

#include <vector>

class KoRxClass;
class OxaDbEntity;

class OXACORE_EXPORT OxaStyleRegisterData {
public:
    // An invalid kind: empty name, no classes.
    OxaStyleRegisterData() = default;
    // Valid only with a name, a style class derived from OxaDbDictRecord and a dictionary
    // class derived from OxaDict; otherwise nothing is kept.
    OxaStyleRegisterData(const wchar_t* dictName, KoRxClass* objectClass, KoRxClass* styleClass,
                         KoRxClass* dictClass, bool hasStandard);
    virtual ~OxaStyleRegisterData() = default;

    bool isValid() const { return m_valid; }
    KoRxClass* getObjectClass() const { return m_objectClass; }
    KoRxClass* getEntryClass() const { return m_styleClass; }
    KoRxClass* getDictClass() const { return m_dictClass; }
    bool hasStandard() const { return m_hasStandard; }
    void getDictName(OxaRmCString& name) const { name = m_dictName; }
    const OxaRmCString& dictName() const { return m_dictName; }

    KoDbObjectId getStyleIdFromObject(const OxaDbEntity* ent) const;

private:
    OxaRmCString m_dictName;
    KoRxClass* m_objectClass = nullptr;
    KoRxClass* m_styleClass = nullptr;
    KoRxClass* m_dictClass = nullptr;
    bool m_hasStandard = false;
    bool m_valid = false;
};

class OXACORE_EXPORT OxaStyleRegister {
public:
    OxaStyleRegister();
    ~OxaStyleRegister();
    OxaStyleRegister(const OxaStyleRegister&) = delete;
    OxaStyleRegister& operator=(const OxaStyleRegister&) = delete;

    static OxaStyleRegister* instance();

    int count() const { return static_cast<int>(m_kinds.size()); }
    bool getItem(int index, OxaStyleRegisterData*& kind) const;
    bool getItem(int index, OxaRmCString& dictName, KoRxClass*& objectClass, KoRxClass*& styleClass,
                 KoRxClass*& dictClass, bool& hasStandard) const;

    // Takes the kind over: stored when valid (replacing a kind of the same dictionary name),
    // deleted otherwise. The classes are also entered in the category register under
    // category (the object class only unless skipObjectCategory).
    bool addStyle(OxaStyleRegisterData* kind, const wchar_t* category, bool skipObjectCategory = false);
    bool addStyle(const wchar_t* category, const wchar_t* dictName, KoRxClass* objectClass, KoRxClass* styleClass,
                  KoRxClass* dictClass, bool hasStandard, bool skipObjectCategory = false);
    // Removes the last kind of that dictionary name, ignoring case.
    void removeStyle(const wchar_t* dictName);

    bool isVisibleInStyleMgr(const KoDbObjectId& recordId);
    // True when the hidden list changed; only style records can be hidden.
    bool setVisibleInStyleMgr(const KoDbObjectId& recordId, bool visible);

private:
    std::vector<OxaStyleRegisterData*> m_kinds;
    KoDbObjectIdArray m_hidden{0, 8};
};

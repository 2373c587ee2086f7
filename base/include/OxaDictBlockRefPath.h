// The drawing's dictionary of block-reference path containers, kept in the named-object
// dictionary. A reference edit keeps its containers under names of its own until it ends.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

class KoDbDatabase;

class OXABASE_EXPORT OxaDictBlockRefPath {
public:
    static const wchar_t* dictionaryName() { return L"OXA_BLOCK_REF_PATHS"; }

    // Looking at the dictionary never makes it.
    explicit OxaDictBlockRefPath(KoDbDatabase* db);
    // Makes the dictionary when the drawing has none.
    static Kova::ErrorStatus create(KoDbDatabase* db);

    bool kodbDictionaryExists() const { return !dictionaryId().isNull(); }
    // True when the dictionary exists and opens as one of the product's dictionaries.
    bool isValid() const;
    KoDbObjectId dictionaryId() const;
    bool hasRecord(const wchar_t* name) const;
    // 22 when there is no record of the old name, 23 when the new name is taken, 16 without a
    // dictionary.
    Kova::ErrorStatus renameRecord(const wchar_t* oldName, const wchar_t* newName);

private:
    KoDbDatabase* m_db;
};

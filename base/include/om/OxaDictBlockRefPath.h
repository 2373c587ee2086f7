// The drawing's dictionary of block-reference path containers, kept in the named-object
// dictionary. A reference edit keeps its containers under names of its own until it ends.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "OxaDbObject.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeMatrix3d.h"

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
    // The record of that name; null when there is none.
    KoDbObjectId recordId(const wchar_t* name) const;
    // Adds a new record under the name (making the dictionary when missing); 23 when taken.
    Kova::ErrorStatus addRecord(const wchar_t* name, KoDbObjectId& id);

    // The record of the drawing's paths, and the name it has during a reference edit.
    static const wchar_t* containerName() { return L"OxaDbBlockRefPathContainer"; }
    static const wchar_t* refEditContainerName() { return L"OxaDbBlockRefPathContainer_REFEDIT"; }

private:
    KoDbDatabase* m_db;
};

// A chain of nested block references, outermost first, through which an object is seen.
class OXABASE_EXPORT OxaDbBlockRefPath : public OxaDbObject {
    KORX_DECLARE(OxaDbBlockRefPath);

    OxaDbBlockRefPath() = default;
    ~OxaDbBlockRefPath() override;

    const KoDbObjectIdArray& blockRefChain() const;
    Kova::ErrorStatus setBlockRefChain(const KoDbObjectIdArray& chain);
    // From the innermost block's coordinates to the world: the block transforms of the chain,
    // outermost first. A reference that does not open counts as identity.
    KoGeMatrix3d modelToWorldTransform() const;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    KoDbObjectIdArray m_chain;
};

// A record of the path dictionary: the paths it holds (their owner).
class OXABASE_EXPORT OxaDbBlockRefPathDictRec : public OxaDbObject {
    KORX_DECLARE(OxaDbBlockRefPathDictRec);

    OxaDbBlockRefPathDictRec() = default;
    ~OxaDbBlockRefPathDictRec() override;

    void getPathIds(KoDbObjectIdArray& ids) const;
    // 23 when the record holds it already.
    Kova::ErrorStatus addPathId(const KoDbObjectId& id);
    // 22 when the record does not hold it.
    Kova::ErrorStatus removePathId(const KoDbObjectId& id);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    KoDbObjectIdArray m_paths;
};

class OXABASE_EXPORT OxaDbBlockRefPathAssistant {
public:
    // The path of the drawing's path record whose chain is the given one; null when none.
    static KoDbObjectId find(KoDbDatabase* db, const KoDbObjectIdArray& chain);
};

// An in-place edit session: kept in the drawing, in the extension dictionary of the object
// edited (the parent entity), with the temporary in-place edit entities that stand in for a
// part of the parent while the session runs. Modules derive their sessions from it and give
// the steps their meaning; the base steps keep the bookkeeping only.
#pragma once

#include "OxaBaseExport.h"
#include "OxaDbObject.h"
#include "ge/KoGeMatrix3d.h"

class KoDbEntity;
class KoRxClass;

// What a command hands to a session's save steps; the command owns it.
class OXABASE_EXPORT OxaInplaceEditorParams {
public:
    virtual ~OxaInplaceEditorParams() = default;
};

class OXABASE_EXPORT OxaDbInplaceEditor : public OxaDbObject {
    KORX_DECLARE(OxaDbInplaceEditor);

    OxaDbInplaceEditor() = default;
    ~OxaDbInplaceEditor() override;

    // Opens the session object; the same as kodbOpenObject with a class check.
    static Kova::ErrorStatus open(OxaDbInplaceEditor*& editor, const KoDbObjectId& id, KoDb::OpenMode mode,
                                  bool openErased = false);

    KoDbObjectId entityId() const;
    Kova::ErrorStatus setEntityId(const KoDbObjectId& id);
    // The parent while a step needs it open (not filed); null otherwise.
    KoDbEntity* entity() const { return m_entity; }
    void setEntity(KoDbEntity* entity) { m_entity = entity; }

    Kova::ErrorStatus getInplaceEditEntities(KoDbObjectIdArray& ids) const;
    int inplaceEditorComponentCount() const { return m_components.length(); }
    // Sessions make their entities in their start step and record them here.
    Kova::ErrorStatus addInplaceEditEntity(const KoDbObjectId& id);
    Kova::ErrorStatus removeInplaceEditEntity(const KoDbObjectId& id);

    KoGeMatrix3d oldUcsMatrix() const;
    Kova::ErrorStatus setOldUcsMatrix(const KoGeMatrix3d& ucs);
    KoDbObjectId longTransactionId() const;
    Kova::ErrorStatus setLongtransactionId(const KoDbObjectId& id);

    // The steps. Statuses: 0 succeeded.
    virtual void preCheckOutOperations();
    virtual int startInplaceEditOperation();
    // Non-zero: the hidden styles stay hidden.
    virtual int discardChanges();
    virtual int saveAllChanges(OxaInplaceEditorParams* params);
    virtual int saveComponent(int index, OxaInplaceEditorParams* params);
    // 0: the session dealt with the erased in-place edit entity.
    virtual int inplaceEditEntityErased(const KoDbObjectId& id);
    virtual void getHiddenStyles(KoDbObjectIdArray& styles) const;
    virtual KoRxClass* componentEditStateClass() const { return nullptr; }
    virtual KoRxClass* parentEditStateClass() const { return nullptr; }
    // Picking the parent selects the first in-place edit entity (true) or picking an in-place
    // edit entity selects the parent (false).
    virtual bool selectsComponents() const { return true; }
    virtual bool regenParentAfterUndo() const { return false; }

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    KoDbObjectId m_entityId;
    KoDbObjectIdArray m_components;
    KoGeMatrix3d m_oldUcs;
    KoDbObjectId m_longTransaction;
    KoDbEntity* m_entity = nullptr;
};

// The session of a profile definition's in-place edit: also the profiles it made and the
// user-defined profiles it uses, which are purged when it ends.
class OXABASE_EXPORT OxaDbProfileDefEditor : public OxaDbInplaceEditor {
    KORX_DECLARE(OxaDbProfileDefEditor);

    OxaDbProfileDefEditor() = default;
    ~OxaDbProfileDefEditor() override;

    Kova::ErrorStatus getNewProfiles(KoDbObjectIdArray& ids) const;
    Kova::ErrorStatus getUserDefinedProfiles(KoDbObjectIdArray& ids) const;
    Kova::ErrorStatus addNewProfile(const KoDbObjectId& id);
    Kova::ErrorStatus addUserDefinedProfile(const KoDbObjectId& id);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    KoDbObjectIdArray m_newProfiles;
    KoDbObjectIdArray m_userProfiles;
};

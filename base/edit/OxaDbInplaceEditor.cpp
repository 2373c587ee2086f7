#include "OxaDbInplaceEditor.h"

#include "OxaDbFiling.h"
#include "db/KoDbEntity.h"
#include "db/KoDbObjectPointer.h"

KORX_DEFINE_CREATABLE(OxaDbInplaceEditor, OxaDbObject, L"OXA_DB_INPLACE_EDITOR", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDbProfileDefEditor, OxaDbInplaceEditor, L"OXA_DB_PROFILEDEF_EDITOR", L"OxaBase70")

namespace {

constexpr std::int16_t kEditorVersion = 1;
constexpr std::int16_t kProfileEditorVersion = 1;

// The session's temporary entities go with it.
void eraseAll(const KoDbObjectIdArray& ids)
{
    for (const KoDbObjectId& id : ids) {
        KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForWrite);
        if (obj.openStatus() == Kova::eOk)
            obj->erase();
    }
}

} // namespace

OxaDbInplaceEditor::~OxaDbInplaceEditor() = default;

Kova::ErrorStatus OxaDbInplaceEditor::open(OxaDbInplaceEditor*& editor, const KoDbObjectId& id, KoDb::OpenMode mode,
                                           bool openErased)
{
    return kodbOpenObject(editor, id, mode, openErased);
}

KoDbObjectId OxaDbInplaceEditor::entityId() const
{
    assertReadEnabled();
    return m_entityId;
}

Kova::ErrorStatus OxaDbInplaceEditor::setEntityId(const KoDbObjectId& id)
{
    assertWriteEnabled();
    m_entityId = id;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbInplaceEditor::getInplaceEditEntities(KoDbObjectIdArray& ids) const
{
    assertReadEnabled();
    ids.append(m_components);
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbInplaceEditor::addInplaceEditEntity(const KoDbObjectId& id)
{
    if (id.isNull())
        return Kova::eNullObjectId;
    assertWriteEnabled();
    if (m_components.contains(id))
        return Kova::eDuplicateKey;
    m_components.append(id);
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbInplaceEditor::removeInplaceEditEntity(const KoDbObjectId& id)
{
    assertWriteEnabled();
    return m_components.remove(id) ? Kova::eOk : Kova::eKeyNotFound;
}

KoGeMatrix3d OxaDbInplaceEditor::oldUcsMatrix() const
{
    assertReadEnabled();
    return m_oldUcs;
}

Kova::ErrorStatus OxaDbInplaceEditor::setOldUcsMatrix(const KoGeMatrix3d& ucs)
{
    assertWriteEnabled();
    m_oldUcs = ucs;
    return Kova::eOk;
}

KoDbObjectId OxaDbInplaceEditor::longTransactionId() const
{
    assertReadEnabled();
    return m_longTransaction;
}

Kova::ErrorStatus OxaDbInplaceEditor::setLongtransactionId(const KoDbObjectId& id)
{
    assertWriteEnabled();
    m_longTransaction = id;
    return Kova::eOk;
}

void OxaDbInplaceEditor::preCheckOutOperations() {}

int OxaDbInplaceEditor::startInplaceEditOperation() { return 0; }

int OxaDbInplaceEditor::discardChanges()
{
    eraseAll(m_components);
    return 0;
}

int OxaDbInplaceEditor::saveAllChanges(OxaInplaceEditorParams*)
{
    eraseAll(m_components);
    return 0;
}

int OxaDbInplaceEditor::saveComponent(int index, OxaInplaceEditorParams*)
{
    return index >= 0 && index < m_components.length() ? 0 : static_cast<int>(Kova::eInvalidIndex);
}

int OxaDbInplaceEditor::inplaceEditEntityErased(const KoDbObjectId& id)
{
    if (!m_components.contains(id))
        return static_cast<int>(Kova::eKeyNotFound);
    assertWriteEnabled();
    m_components.remove(id);
    return 0;
}

void OxaDbInplaceEditor::getHiddenStyles(KoDbObjectIdArray&) const {}

Kova::ErrorStatus OxaDbInplaceEditor::dwgInFields(KoDbDwgFiler* filer)
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgInFields(filer))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(filer, kEditorVersion, version))
        return es;
    oxadb::FieldIn io{filer};
    io.softPointer(m_entityId);
    oxadb::readIds(filer, m_components);
    io(m_oldUcs);
    io.softPointer(m_longTransaction);
    return io.status();
}

Kova::ErrorStatus OxaDbInplaceEditor::dwgOutFields(KoDbDwgFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgOutFields(filer))
        return es;
    filer->writeInt16(kEditorVersion);
    oxadb::FieldOut io{filer};
    io.softPointer(m_entityId);
    oxadb::writeIds(filer, m_components);
    io(m_oldUcs);
    io.softPointer(m_longTransaction);
    return io.status();
}

OxaDbProfileDefEditor::~OxaDbProfileDefEditor() = default;

Kova::ErrorStatus OxaDbProfileDefEditor::getNewProfiles(KoDbObjectIdArray& ids) const
{
    assertReadEnabled();
    ids.append(m_newProfiles);
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbProfileDefEditor::getUserDefinedProfiles(KoDbObjectIdArray& ids) const
{
    assertReadEnabled();
    ids.append(m_userProfiles);
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbProfileDefEditor::addNewProfile(const KoDbObjectId& id)
{
    if (id.isNull())
        return Kova::eNullObjectId;
    assertWriteEnabled();
    m_newProfiles.append(id);
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbProfileDefEditor::addUserDefinedProfile(const KoDbObjectId& id)
{
    if (id.isNull())
        return Kova::eNullObjectId;
    assertWriteEnabled();
    m_userProfiles.append(id);
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbProfileDefEditor::dwgInFields(KoDbDwgFiler* filer)
{
    if (Kova::ErrorStatus es = OxaDbInplaceEditor::dwgInFields(filer))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(filer, kProfileEditorVersion, version))
        return es;
    oxadb::readIds(filer, m_newProfiles);
    oxadb::readIds(filer, m_userProfiles);
    return filer->filerStatus();
}

Kova::ErrorStatus OxaDbProfileDefEditor::dwgOutFields(KoDbDwgFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbInplaceEditor::dwgOutFields(filer))
        return es;
    filer->writeInt16(kProfileEditorVersion);
    oxadb::writeIds(filer, m_newProfiles);
    oxadb::writeIds(filer, m_userProfiles);
    return filer->filerStatus();
}

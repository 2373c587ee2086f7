#include "OxaDbEditInViewEditor.h"

#include "OxaDbFiling.h"

KORX_DEFINE_CREATABLE(OxaDbEditInViewEditor, OxaDbObject, L"OXA_DB_EDITINVIEW_EDITOR", L"OxaBase70")

OXADB_FILING(OxaDbEditInViewEditor, OxaDbObject, 1)

OxaDbEditInViewEditor::~OxaDbEditInViewEditor() = default;

KoDbObjectId OxaDbEditInViewEditor::layoutId() const
{
    assertReadEnabled();
    return m_layout;
}

Kova::ErrorStatus OxaDbEditInViewEditor::setLayoutId(const KoDbObjectId& id)
{
    assertWriteEnabled();
    m_layout = id;
    return Kova::eOk;
}

int OxaDbEditInViewEditor::viewportIndex() const
{
    assertReadEnabled();
    return m_viewport;
}

Kova::ErrorStatus OxaDbEditInViewEditor::setViewportIndex(int index)
{
    assertWriteEnabled();
    m_viewport = index;
    return Kova::eOk;
}

KoDbObjectId OxaDbEditInViewEditor::oldViewParameterRecordId() const
{
    assertReadEnabled();
    return m_oldView;
}

KoDbObjectId OxaDbEditInViewEditor::newViewParameterRecordId() const
{
    assertReadEnabled();
    return m_newView;
}

Kova::ErrorStatus OxaDbEditInViewEditor::setViewParameterRecordIds(const KoDbObjectId& oldRecord,
                                                                 const KoDbObjectId& newRecord)
{
    assertWriteEnabled();
    m_oldView = oldRecord;
    m_newView = newRecord;
    return Kova::eOk;
}

KoGeMatrix3d OxaDbEditInViewEditor::oldUcsMatrix() const
{
    assertReadEnabled();
    return m_oldUcs;
}

Kova::ErrorStatus OxaDbEditInViewEditor::setOldUcsMatrix(const KoGeMatrix3d& ucs)
{
    assertWriteEnabled();
    m_oldUcs = ucs;
    return Kova::eOk;
}

bool OxaDbEditInViewEditor::wasRefEditActiveAtTheStartOfEditInViewSession() const
{
    assertReadEnabled();
    return m_refEditAtStart;
}

Kova::ErrorStatus OxaDbEditInViewEditor::setRefEditActiveAtStart(bool active)
{
    assertWriteEnabled();
    m_refEditAtStart = active;
    return Kova::eOk;
}

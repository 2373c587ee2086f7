// What travels with a drafting-tool request: the selected objects and, for a tool command,
// the linework it works with. The command manager hands these bags to the command objects
// that serve the selected objects' classes.
#pragma once

#include "App/OxaCoreExport.h"
#include "db/KoDbObjectId.h"

class OXACORE_EXPORT OxaUiDraftingTools {
public:
    // The values are the sibling modules'.
    enum MenuItem : int {};
    enum LineworkCommandType : int {};
};

class OXACORE_EXPORT OxaUiDraftingToolMenuParams {
public:
    OxaUiDraftingToolMenuParams() = default;
    OxaUiDraftingToolMenuParams(const KoDbObjectIdArray& objects, OxaUiDraftingTools::MenuItem item)
        : m_objects(objects), m_menuItem(item)
    {
    }
    virtual ~OxaUiDraftingToolMenuParams() = default;

    const KoDbObjectIdArray& objects() const { return m_objects; }
    OxaUiDraftingTools::MenuItem menuItem() const { return m_menuItem; }

private:
    KoDbObjectIdArray m_objects{0, 8};
    OxaUiDraftingTools::MenuItem m_menuItem{};
};

class OXACORE_EXPORT OxaUiDraftingToolCmdParams {
public:
    OxaUiDraftingToolCmdParams() = default;
    OxaUiDraftingToolCmdParams(const KoDbObjectIdArray& objects, const KoDbObjectIdArray& linework,
                               OxaUiDraftingTools::LineworkCommandType type)
        : m_objects(objects), m_linework(linework), m_type(type)
    {
    }
    virtual ~OxaUiDraftingToolCmdParams() = default;

    const KoDbObjectIdArray& objects() const { return m_objects; }
    const KoDbObjectIdArray& linework() const { return m_linework; }
    OxaUiDraftingTools::LineworkCommandType lineworkCommandType() const { return m_type; }

private:
    KoDbObjectIdArray m_objects{0, 8};
    KoDbObjectIdArray m_linework{0, 8};
    OxaUiDraftingTools::LineworkCommandType m_type{};
};

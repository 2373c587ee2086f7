// Layouts: the model layout and the paper layouts, each tied to a block, kept in the "KOVA_LAYOUT"
// dictionary; the layout manager knows the current one.
#pragma once

#include "db/KoDbObject.h"

#include <string>
#include <vector>

class KoDbLayout : public KoDbObject {
public:
    KORX_DECLARE(KoDbLayout);
    KoDbLayout();
    ~KoDbLayout() override;

    Kova::ErrorStatus getLayoutName(const wchar_t*& name) const;
    const std::wstring& layoutName() const { return m_name; }
    Kova::ErrorStatus setLayoutName(const wchar_t* name);
    KoDbObjectId getBlockTableRecordId() const { return m_block; }
    Kova::ErrorStatus setBlockTableRecordId(KoDbObjectId block);
    int getTabOrder() const { return m_tabOrder; }
    Kova::ErrorStatus setTabOrder(int order);
    bool modelType() const;
    // The viewport entities of the layout's block, in drawing order (the first is the paper-space one).
    KoDbObjectIdArray getViewportArray() const;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

private:
    std::wstring m_name;
    KoDbObjectId m_block;
    int m_tabOrder = 0;
};

class KoDbLayoutManager {
public:
    // The block of the current layout of the database (working database when null).
    KoDbObjectId getActiveLayoutBTRId(const KoDbDatabase* db = nullptr) const;
    std::wstring findActiveLayout(bool allowModel = true, const KoDbDatabase* db = nullptr) const;
    // 22 when there is no such layout.
    Kova::ErrorStatus setCurrentLayout(const wchar_t* name, KoDbDatabase* db = nullptr);
    KoDbObjectId findLayoutNamed(const wchar_t* name, const KoDbDatabase* db = nullptr) const;
    bool layoutExists(const wchar_t* name, const KoDbDatabase* db = nullptr) const;
    // Names in tab order, "Model" first.
    std::vector<std::wstring> layoutNames(const KoDbDatabase* db = nullptr) const;
    int countLayouts(const KoDbDatabase* db = nullptr) const;
    // A new paper layout with its own block; 23 when the name is taken.
    Kova::ErrorStatus createLayout(const wchar_t* name, KoDbObjectId& layoutId, KoDbObjectId& blockId,
                                   KoDbDatabase* db = nullptr);
};

KoDbLayoutManager* kodbLayoutManager();

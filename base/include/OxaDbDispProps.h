// Display properties: a database object holding named display components (the parts an add-on
// object's display is built from, such as its hatching). A hatch component of an annotative
// pattern keeps the pattern scale it shows under the drawing's current annotation scale.
#pragma once

#include "OxaBaseExport.h"
#include "OxaDbObject.h"
#include "OxaRmCStringArray.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class OxaDbDispProps;

class OXABASE_EXPORT OxaDispComp {
public:
    virtual ~OxaDispComp() = default;
    // The properties object that holds the component; null before it is added.
    OxaDbDispProps* dbParent() const { return m_parent; }

protected:
    friend class OxaDbDispProps;
    // 0 a plain component, 1 a hatch; what the filing writes first.
    virtual std::int32_t kindCode() const { return 0; }
    virtual void fileFields(KoDbDwgFiler* filer, bool reading);
    OxaDbDispProps* m_parent = nullptr;
};

class OXABASE_EXPORT OxaDispCompHatch : public OxaDispComp {
public:
    OxaDispCompHatch() = default;
    OxaDispCompHatch(const wchar_t* pattern, double scale, bool annotative);

    const std::wstring& patternName() const { return m_pattern; }
    double patternScale() const { return m_scale; }
    bool isAnnotative() const { return m_annotative; }
    // The scale the pattern is drawn with: the pattern scale, for an annotative pattern times the
    // drawing units per paper unit of the annotation scale last taken over.
    double displayedScale() const { return m_displayed; }
    // Takes over the current annotation scale of the parent's drawing. Status 3 without a parent
    // open for write; a plain pattern shows its own scale.
    Kova::ErrorStatus updateAnnotativeInfo();

protected:
    std::int32_t kindCode() const override { return 1; }
    void fileFields(KoDbDwgFiler* filer, bool reading) override;

private:
    std::wstring m_pattern = L"ANSI31";
    double m_scale = 1.0;
    bool m_annotative = false;
    double m_displayed = 1.0;
};

class OXABASE_EXPORT OxaDbDispProps : public OxaDbObject {
    KORX_DECLARE(OxaDbDispProps);

    OxaDbDispProps() = default;
    ~OxaDbDispProps() override;

    // Takes the component; status 23 when the name is taken, 3 for no name or no component.
    Kova::ErrorStatus addComponent(const wchar_t* name, OxaDispComp* comp);
    // The names and components in parallel, in the order they were added.
    void getApplicableDisplayComponents(OxaRmCStringArray& names, std::vector<OxaDispComp*>& comps) const;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    std::vector<std::pair<std::wstring, std::unique_ptr<OxaDispComp>>> m_comps;
};

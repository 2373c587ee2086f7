#include "OxaDispComp.h"

#include "OxaDbDispProps.h"
#include "OxaDbFiling.h"

KORX_DEFINE(OxaImpObj, KoRxObject)
KORX_DEFINE(OxaDispComp, OxaImpObj)
KORX_DEFINE_CREATABLE(OxaDispCompHatch, OxaDispComp, nullptr, nullptr)
KORX_DEFINE_CREATABLE(OxaDbDispProps, OxaDbObject, L"OXA_DISP_PROPS", L"OxaBase70")

OxaImpObj::~OxaImpObj() = default;
OxaDispComp::~OxaDispComp() = default;
OxaDispCompHatch::~OxaDispCompHatch() = default;

namespace {

constexpr std::int16_t kPropsVersion = 1;

// How a component files its kind: the classes the base library can make again on reading.
enum CompKind : std::int32_t { kPlain = 0, kHatch = 1 };

} // namespace

OxaDbDispProps::~OxaDbDispProps() { clear(); }

void OxaDbDispProps::clear()
{
    for (OxaDispComp* c : m_comps)
        delete c;
    m_comps.clear();
    m_names.clear();
}

Kova::ErrorStatus OxaDbDispProps::addDisplayComponent(const wchar_t* name, OxaDispComp* component)
{
    if (!component)
        return Kova::eNullObjectPointer;
    if (component->dbParent())
        return Kova::eInvalidInput;
    assertWriteEnabled();
    component->setDbParent(this);
    m_names.emplace_back(name ? name : L"");
    m_comps.push_back(component);
    return Kova::eOk;
}

void OxaDbDispProps::getApplicableDisplayComponents(OxaRmCStringArray& names, KoArray<OxaDispComp*>& components) const
{
    assertReadEnabled();
    names.RemoveAll();
    components.removeAll();
    for (std::size_t i = 0; i < m_comps.size(); ++i) {
        names.Add(OxaRmCString(m_names[i].c_str()));
        components.append(m_comps[i]);
    }
}

OxaDispComp* OxaDbDispProps::componentAt(int index) const
{
    return index >= 0 && index < componentCount() ? m_comps[static_cast<std::size_t>(index)] : nullptr;
}

Kova::ErrorStatus OxaDbDispProps::dwgOutFields(KoDbDwgFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgOutFields(filer))
        return es;
    filer->writeInt16(kPropsVersion);
    filer->writeUInt32(static_cast<std::uint32_t>(m_comps.size()));
    for (std::size_t i = 0; i < m_comps.size(); ++i) {
        filer->writeString(m_names[i]);
        filer->writeInt32(OxaDispCompHatch::cast(m_comps[i]) ? kHatch : kPlain);
        filer->writeBool(m_comps[i]->isVisible());
    }
    return filer->filerStatus();
}

Kova::ErrorStatus OxaDbDispProps::dwgInFields(KoDbDwgFiler* filer)
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgInFields(filer))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(filer, kPropsVersion, version))
        return es;
    std::uint32_t n = 0;
    if (Kova::ErrorStatus es = filer->readCount(&n))
        return es;
    std::vector<std::wstring> names;
    std::vector<OxaDispComp*> comps;
    for (std::uint32_t i = 0; i < n && filer->filerStatus() == Kova::eOk; ++i) {
        std::wstring name;
        std::int32_t kind = kPlain;
        bool visible = true;
        filer->readString(name);
        filer->readInt32(&kind);
        filer->readBool(&visible);
        OxaDispComp* c = kind == kHatch ? new OxaDispCompHatch : new OxaDispComp;
        c->setIsVisible(visible);
        c->setDbParent(this);
        names.push_back(name);
        comps.push_back(c);
    }
    if (Kova::ErrorStatus es = filer->filerStatus()) {
        for (OxaDispComp* c : comps)
            delete c;
        return es;
    }
    clear();
    m_names = std::move(names);
    m_comps = std::move(comps);
    return Kova::eOk;
}

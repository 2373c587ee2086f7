#include "OxaObjCategoryRegister.h"

#include <algorithm>

OxaObjCategoryRegister* OxaObjCategoryRegister::instance()
{
    static OxaObjCategoryRegister reg;
    return &reg;
}

void OxaObjCategoryRegister::add(Map& map, const wchar_t* category, KoRxClass* cls)
{
    if (!category || !cls)
        return;
    auto& list = map[category];
    if (std::find(list.begin(), list.end(), cls) == list.end())
        list.push_back(cls);
}

std::vector<KoRxClass*> OxaObjCategoryRegister::find(const Map& map, const wchar_t* category)
{
    auto it = category ? map.find(category) : map.end();
    return it == map.end() ? std::vector<KoRxClass*>() : it->second;
}

void OxaObjCategoryRegister::addObjCategory(const wchar_t* category, KoRxClass* cls) { add(m_objects, category, cls); }
void OxaObjCategoryRegister::addStyleCategory(const wchar_t* category, KoRxClass* cls) { add(m_styles, category, cls); }
std::vector<KoRxClass*> OxaObjCategoryRegister::objClasses(const wchar_t* category) const { return find(m_objects, category); }
std::vector<KoRxClass*> OxaObjCategoryRegister::styleClasses(const wchar_t* category) const { return find(m_styles, category); }

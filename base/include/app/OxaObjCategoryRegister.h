// Categories of the product's object classes and style-dictionary classes, by category name;
// the style manager and the object browsers group classes by them.
#pragma once

#include "OxaBaseExport.h"

#include <map>
#include <string>
#include <vector>

class KoRxClass;

class OXABASE_EXPORT OxaObjCategoryRegister {
public:
    static OxaObjCategoryRegister* instance();

    // A class is listed once per category; a null class or name is ignored.
    void addObjCategory(const wchar_t* category, KoRxClass* cls);
    void addStyleCategory(const wchar_t* category, KoRxClass* cls);
    std::vector<KoRxClass*> objClasses(const wchar_t* category) const;
    std::vector<KoRxClass*> styleClasses(const wchar_t* category) const;

private:
    OxaObjCategoryRegister() = default;
    using Map = std::map<std::wstring, std::vector<KoRxClass*>>;
    static void add(Map& map, const wchar_t* category, KoRxClass* cls);
    static std::vector<KoRxClass*> find(const Map& map, const wchar_t* category);
    Map m_objects;
    Map m_styles;
};

// A set of names with a selected flag each, for lists of names the user ticks. Lookups ignore
// letter case; iteration gives the names as they were written.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "win/CObject.h"

#include <map>
#include <string>

class CArchive;

class OXACORE_EXPORT OxaStringIntMap : public CObject {
public:
    OxaStringIntMap() = default;
    OxaStringIntMap(const OxaStringIntMap&) = delete;
    OxaStringIntMap& operator=(const OxaStringIntMap&) = delete;

    void Add(const OxaRmCString& name);
    void Select(const OxaRmCString& name);
    void Deselect(const OxaRmCString& name);
    // Removes the name in every letter case it was entered in.
    void Remove(const OxaRmCString& name);
    bool IsSelected(const OxaRmCString& name) const;
    void RemoveAll();

    void GoFirst();
    bool GetNext(OxaRmCString& name);

    void Serialize(CArchive& ar) override;

private:
    void enter(const OxaRmCString& name, int flag);
    void rebuildIndex();

    std::map<std::wstring, int> m_entries;      // name as given -> 0 or 1
    std::map<std::wstring, std::wstring> m_index; // upper case -> name as given
    std::map<std::wstring, int>::const_iterator m_pos = m_entries.end();
};

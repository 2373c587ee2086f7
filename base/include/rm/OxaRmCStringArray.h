// Containers of product strings.
#pragma once

#include "OxaRmCString.h"

#include <list>
#include <vector>

class OXARM_EXPORT OxaRmCStringArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    int Add(const OxaRmCString& s);
    // Adds only when no equal entry is present; returns the index of the entry.
    int addUnique(const OxaRmCString& s, bool ignoreCase = false);
    bool contains(const wchar_t* s, bool ignoreCase = false) const;
    // -1 when absent.
    int find(const wchar_t* s, bool ignoreCase = false) const;
    void RemoveAt(int index, int count = 1);
    void RemoveAll() { m_items.clear(); }
    void SetAt(int index, const OxaRmCString& s);
    const OxaRmCString& GetAt(int index) const { return m_items.at(static_cast<size_t>(index)); }
    OxaRmCString& ElementAt(int index) { return m_items.at(static_cast<size_t>(index)); }
    const OxaRmCString& operator[](int index) const { return GetAt(index); }
    OxaRmCString& operator[](int index) { return ElementAt(index); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<OxaRmCString> m_items;
};

// Kept in insertion order.
class OXARM_EXPORT OxaRmCStringList {
public:
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void AddTail(const OxaRmCString& s) { m_items.push_back(s); }
    void AddHead(const OxaRmCString& s) { m_items.push_front(s); }
    const OxaRmCString& GetHead() const { return m_items.front(); }
    const OxaRmCString& GetTail() const { return m_items.back(); }
    OxaRmCString RemoveHead();
    void RemoveAll() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::list<OxaRmCString> m_items;
};

// Candidate names for a free name: the base text, then the base followed by
// first, first + 1, ... up to last (0: no upper limit).
class OXARM_EXPORT OxaIncrementingString {
public:
    // Format style 0 appends the number directly ("Wall", "Wall2", "Wall3");
    // style 1 with a blank ("Wall 2"), style 2 in parentheses ("Wall (2)").
    OxaIncrementingString(const wchar_t* base, int formatStyle = 0, unsigned int first = 2, unsigned int last = 0);
    // The next candidate; false when the numbers are used up.
    bool next(OxaRmCString& out);
    // The candidate after `count` calls of next: the base for 0.
    OxaRmCString candidate(unsigned int step) const;
    void reset() { m_step = 0; }

private:
    OxaRmCString m_base;
    int m_style;
    unsigned int m_first;
    unsigned int m_last;
    unsigned int m_step = 0;
};

// The summary information of a drawing: title, author and the like, and custom key/value pairs.
// Kept in the drawing's named-object dictionary, so files, copies and undo carry it.
#pragma once

#include "KoStatus.h"

#include <string>
#include <utility>
#include <vector>

class KoDbDatabase;

class KoDbDatabaseSummaryInfo {
public:
    KoDbDatabaseSummaryInfo() = default;

    KoDbDatabase* database() const { return m_db; }
    void setDatabase(KoDbDatabase* db) { m_db = db; }

    // The standard fields, in the order they are stored.
    enum Field { kTitle, kSubject, kAuthor, kKeywords, kComments, kLastSavedBy, kRevisionNumber, kHyperlinkBase, kFields };
    const std::wstring& field(Field f) const { return m_fields[f]; }
    void setField(Field f, const wchar_t* value) { m_fields[f] = value ? value : L""; }
    Kova::ErrorStatus getTitle(std::wstring& s) const { return get(kTitle, s); }
    Kova::ErrorStatus setTitle(const wchar_t* s) { return set(kTitle, s); }
    Kova::ErrorStatus getSubject(std::wstring& s) const { return get(kSubject, s); }
    Kova::ErrorStatus setSubject(const wchar_t* s) { return set(kSubject, s); }
    Kova::ErrorStatus getAuthor(std::wstring& s) const { return get(kAuthor, s); }
    Kova::ErrorStatus setAuthor(const wchar_t* s) { return set(kAuthor, s); }
    Kova::ErrorStatus getKeywords(std::wstring& s) const { return get(kKeywords, s); }
    Kova::ErrorStatus setKeywords(const wchar_t* s) { return set(kKeywords, s); }
    Kova::ErrorStatus getComments(std::wstring& s) const { return get(kComments, s); }
    Kova::ErrorStatus setComments(const wchar_t* s) { return set(kComments, s); }
    Kova::ErrorStatus getLastSavedBy(std::wstring& s) const { return get(kLastSavedBy, s); }
    Kova::ErrorStatus setLastSavedBy(const wchar_t* s) { return set(kLastSavedBy, s); }
    Kova::ErrorStatus getRevisionNumber(std::wstring& s) const { return get(kRevisionNumber, s); }
    Kova::ErrorStatus setRevisionNumber(const wchar_t* s) { return set(kRevisionNumber, s); }
    Kova::ErrorStatus getHyperlinkBase(std::wstring& s) const { return get(kHyperlinkBase, s); }
    Kova::ErrorStatus setHyperlinkBase(const wchar_t* s) { return set(kHyperlinkBase, s); }

    // Custom properties: keys are unique (compared without regard to case) and not empty.
    int numCustomInfo() const { return static_cast<int>(m_custom.size()); }
    Kova::ErrorStatus addCustomSummaryInfo(const wchar_t* key, const wchar_t* value);
    Kova::ErrorStatus getCustomSummaryInfo(int index, std::wstring& key, std::wstring& value) const;
    Kova::ErrorStatus getCustomSummaryInfo(const wchar_t* key, std::wstring& value) const;
    Kova::ErrorStatus setCustomSummaryInfo(const wchar_t* key, const wchar_t* value);
    Kova::ErrorStatus deleteCustomSummaryInfo(const wchar_t* key);
    const std::vector<std::pair<std::wstring, std::wstring>>& customInfo() const { return m_custom; }

private:
    Kova::ErrorStatus get(Field f, std::wstring& s) const
    {
        s = m_fields[f];
        return Kova::eOk;
    }
    Kova::ErrorStatus set(Field f, const wchar_t* s)
    {
        setField(f, s);
        return Kova::eOk;
    }
    KoDbDatabase* m_db = nullptr;
    std::wstring m_fields[kFields];
    std::vector<std::pair<std::wstring, std::wstring>> m_custom;
};

// A copy of the drawing's summary information; the caller deletes it.
Kova::ErrorStatus kodbGetSummaryInfo(KoDbDatabase* db, KoDbDatabaseSummaryInfo*& info);
// Stores the information in its database (or in db when given); needs the drawing writable.
Kova::ErrorStatus kodbPutSummaryInfo(const KoDbDatabaseSummaryInfo* info, KoDbDatabase* db = nullptr);

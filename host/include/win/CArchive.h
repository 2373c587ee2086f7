// Binary archives over a CFile or CMemFile, in the encoding described in host/win/README.md.
// Every read checks that the data is there and that counts and lengths fit what remains;
// anything else throws CArchiveException*.
#pragma once

#include <string>

#include "win/CFile.h"
#include "win/CObject.h"

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // The buffer arguments are accepted for compatibility; the file does its own buffering.
    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_file; }
    void Flush();
    void Close();
    void Abort() { m_file = nullptr; }

    // The schema of the object being read (set by ReadObject, or by the caller with
    // SetObjectSchema); (UINT)-1 when none is known.
    UINT GetObjectSchema() const { return m_schema; }
    void SetObjectSchema(UINT schema) { m_schema = schema; }

    // Raw bytes. Read returns what it got (fewer at the end of the data).
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    CArchive& operator<<(bool v) { return put<BYTE>(v ? 1 : 0); }
    CArchive& operator<<(char v) { return put(v); }
    CArchive& operator<<(BYTE v) { return put(v); }
    CArchive& operator<<(short v) { return put(v); }
    CArchive& operator<<(WORD v) { return put(v); }
    CArchive& operator<<(int v) { return put(static_cast<std::int32_t>(v)); }
    CArchive& operator<<(UINT v) { return put(static_cast<std::uint32_t>(v)); }
    CArchive& operator<<(LONGLONG v) { return put(v); }
    CArchive& operator<<(ULONGLONG v) { return put(v); }
    CArchive& operator<<(float v) { return put(v); }
    CArchive& operator<<(double v) { return put(v); }
    CArchive& operator<<(wchar_t v) { return put(static_cast<std::uint32_t>(v)); }
    CArchive& operator<<(const std::wstring& s);
    CArchive& operator<<(const wchar_t* s) { return *this << std::wstring(s ? s : L""); }
    CArchive& operator<<(const CObject* obj)
    {
        WriteObject(obj);
        return *this;
    }

    CArchive& operator>>(bool& v);
    CArchive& operator>>(char& v) { return get(v); }
    CArchive& operator>>(BYTE& v) { return get(v); }
    CArchive& operator>>(short& v) { return get(v); }
    CArchive& operator>>(WORD& v) { return get(v); }
    CArchive& operator>>(int& v);
    CArchive& operator>>(UINT& v);
    CArchive& operator>>(LONGLONG& v) { return get(v); }
    CArchive& operator>>(ULONGLONG& v) { return get(v); }
    CArchive& operator>>(float& v) { return get(v); }
    CArchive& operator>>(double& v) { return get(v); }
    CArchive& operator>>(wchar_t& v);
    CArchive& operator>>(std::wstring& s);
    CArchive& operator>>(CStdStr& s) { return *this >> static_cast<std::wstring&>(s); }
    template <class T>
    CArchive& operator>>(T*& obj)
        requires std::is_base_of_v<CObject, T>
    {
        CObject* o = ReadObject(T::GetThisClass());
        obj = static_cast<T*>(o);
        return *this;
    }

    // An element count. Reading refuses a count larger than the bytes left divided by
    // minElementSize.
    void WriteCount(std::size_t count);
    std::size_t ReadCount(std::size_t minElementSize = 1);

    // An object with its class name and schema (null allowed), read back as a new object of that
    // class (the caller owns it). ReadObject refuses a class not derived from expected, a class
    // it does not know, and a schema the class does not read.
    void WriteObject(const CObject* obj);
    CObject* ReadObject(const CRuntimeClass* expected);

    // Bytes left to read; (ULONGLONG)-1 when the file cannot tell.
    ULONGLONG remaining() const;

private:
    template <class T>
    CArchive& put(T v)
    {
        Write(&v, sizeof v); // the layer runs on little-endian machines only
        return *this;
    }
    template <class T>
    CArchive& get(T& v)
    {
        readExactly(&v, sizeof v);
        return *this;
    }
    void readExactly(void* buffer, std::size_t count);
    [[noreturn]] void fail(int cause) const;
    void writeName(const char* name);

    CFile* m_file;
    bool m_loading;
    UINT m_schema = static_cast<UINT>(-1);
    int m_depth = 0;
};

// Serialises the elements of an array in order, with no count of their own.
template <class T>
void SerializeElements(CArchive& ar, T* elements, std::intptr_t count)
{
    for (std::intptr_t i = 0; i < count; ++i)
        elements[i].Serialize(ar);
}

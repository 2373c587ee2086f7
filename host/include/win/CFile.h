// Files: CFile over an operating-system file, CMemFile over a growing memory block, CStdioFile
// for wide text files (UTF-8 on disk). Failures throw CFileException* (CMemoryException* when a
// memory file cannot grow), except where a function returns a status.
#pragma once

#include <cstdio>
#include <ctime>

#include "win/CException.h"
#include "win/KoWinFile.h"

class CTime {
public:
    CTime() = default;
    explicit CTime(std::time_t t) : m_time(t) {}
    std::time_t GetTime() const { return m_time; }
    bool operator==(const CTime& o) const { return m_time == o.m_time; }

private:
    std::time_t m_time = 0;
};

struct CFileStatus {
    CTime m_ctime;
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0; // CFile::Attribute bits
    wchar_t m_szFullName[_MAX_PATH] = {};
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws CFileException*.
    CFile(LPCWSTR fileName, UINT openFlags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE on failure, with the reason in *error when given. Sharing flags have no effect here.
    virtual BOOL Open(LPCWSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();
    // Bytes read; fewer than asked at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    virtual void Flush();
    bool IsOpen() const { return m_fd >= 0; }

    CStdStr GetFilePath() const { return m_path; }
    CStdStr GetFileName() const;
    BOOL GetStatus(CFileStatus& status) const;
    static BOOL GetStatus(LPCWSTR fileName, CFileStatus& status);
    static void Remove(LPCWSTR fileName);
    static void Rename(LPCWSTR oldName, LPCWSTR newName);

protected:
    [[noreturn]] void fail(int err) const;
    int m_fd = -1;
    CStdStr m_path;
};

class CMemFile : public CFile {
public:
    // A file in a block that grows by growBytes (at least 1).
    explicit CMemFile(UINT growBytes = 1024);
    // A file over a caller's block of size bytes; with growBytes 0 it cannot grow. The block stays
    // the caller's unless it grows (then the file owns the new one).
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
    // Gives the block (allocated with malloc when the file made it) to the caller and empties the
    // file.
    BYTE* Detach();

    BOOL Open(LPCWSTR, UINT, CFileException* = nullptr) override { return FALSE; }
    void Close() override;
    void Abort() override { Close(); }
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_length; }
    void SetLength(ULONGLONG newLength) override;
    void Flush() override {}

private:
    void grow(size_t needed);
    BYTE* m_buffer = nullptr;
    size_t m_capacity = 0;
    size_t m_length = 0;
    size_t m_position = 0;
    UINT m_growBytes;
    bool m_owned = true;
};

// Wide text files, one line at a time; UTF-8 on disk, "\n" line ends ("\r\n" read as "\n").
class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    CStdioFile(LPCWSTR fileName, UINT openFlags);
    ~CStdioFile() override;

    BOOL Open(LPCWSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    void Close() override;
    void Abort() override;
    // The next line without its line end; FALSE at the end of the file.
    BOOL ReadString(CStdStr& line);
    // Writes the text as it is (add "\n" for a line end).
    void WriteString(LPCWSTR text);
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void Flush() override;

private:
    FILE* m_stream = nullptr;
};

// The host's name for the same text file.
using KoCStdioFile = CStdioFile;

// The layer's exceptions. They are thrown as pointers (throw new ...); whoever catches one
// calls Delete().
#pragma once

#include "win/CStdStr.h"

class CException {
public:
    virtual ~CException() = default;
    void Delete() { delete this; }
    // Copies a short description into buffer; FALSE when there is none.
    virtual BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const;

protected:
    virtual CStdStr describe() const { return CStdStr(); }
};

class CMemoryException : public CException {
protected:
    CStdStr describe() const override { return L"out of memory"; }
};

class CFileException : public CException {
public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
    explicit CFileException(int cause = none, LONG osError = -1, const wchar_t* fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {
    }
    // The cause for an errno value.
    static int OsErrorToException(LONG osError);

    int m_cause;
    LONG m_lOsError;
    CStdStr m_strFileName;

protected:
    CStdStr describe() const override;
};

class CArchiveException : public CException {
public:
    enum {
        none = 0,
        genericException = 1,
        readOnly = 2,  // writing to a loading archive
        endOfFile = 3, // the data ends before what is read
        writeOnly = 4, // reading from a storing archive
        badIndex = 5,  // a count, length or tag that cannot be right
        badClass = 6,  // an object of an unknown or unexpected class
        badSchema = 7, // an object stored at a schema its class cannot read
    };
    explicit CArchiveException(int cause = none, const wchar_t* fileName = nullptr)
        : m_cause(cause), m_strFileName(fileName)
    {
    }

    int m_cause;
    CStdStr m_strFileName;

protected:
    CStdStr describe() const override;
};

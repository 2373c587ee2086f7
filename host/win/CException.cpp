/*
 * Turns system errors into exception causes and causes into readable text. OsErrorToException
 * folds errno values into the smaller set of file causes, describe picks a text by cause and
 * appends the file name if there is one, and GetErrorMessage copies that text into the caller's
 * buffer.
 */
#include "win/CException.h"

#include <cerrno>
#include <cwchar>

BOOL CException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    CStdStr text = describe();
    if (!buffer || maxChars == 0)
        return FALSE;
    // One place is kept for the terminator: a buffer of 5 takes at most 4 characters, and longer
    // text is cut.
    size_t n = std::min<size_t>(text.size(), maxChars - 1);
    std::wmemcpy(buffer, text.c_str(), n);
    buffer[n] = L'\0';
    return text.empty() ? FALSE : TRUE;
}

int CFileException::OsErrorToException(LONG osError)
{
    switch (osError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case EBADF:
        return invalidFile;
    // EINVAL is what lseek reports for a position before the start; any other call that reports it
    // gets this cause too.
    case ESPIPE:
    case EINVAL:
        return badSeek;
    case EIO:
        return hardIO;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

CStdStr CFileException::describe() const
{
    // Indexed by cause, so the order must follow the enumeration up to endOfFile. A cause outside
    // the range gets the general text.
    static const wchar_t* const texts[] = {
        L"no error",          L"file error",         L"file not found",     L"bad path",
        L"too many open files", L"access denied",    L"invalid file",       L"cannot remove the current folder",
        L"folder full",       L"bad seek",           L"input/output error", L"sharing violation",
        L"lock violation",    L"disk full",          L"end of file",
    };
    CStdStr s = m_cause >= 0 && m_cause <= endOfFile ? texts[m_cause] : L"file error";
    if (!m_strFileName.IsEmpty())
        s += L": " + m_strFileName;
    return s;
}

CStdStr CArchiveException::describe() const
{
    // A cause added to the enumeration needs its text at the same place here, and the bound in the
    // test below must move with it.
    static const wchar_t* const texts[] = {
        L"no error",        L"archive error",   L"archive is read-only", L"unexpected end of archive",
        L"archive is write-only", L"bad count or length in archive", L"unknown or unexpected class in archive",
        L"unreadable object schema in archive",
    };
    CStdStr s = m_cause >= 0 && m_cause <= badSchema ? texts[m_cause] : L"archive error";
    if (!m_strFileName.IsEmpty())
        s += L": " + m_strFileName;
    return s;
}

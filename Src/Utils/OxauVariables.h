// The module's one road to the host's named variables: system variables, registered runtime
// variables and script symbols, for the current document or for a given drawing (whose
// document is made current for the time of the call). Integers travel as 16-bit values.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCString.h"

class KoDbDatabase;
class KoGePoint2d;
class KoGePoint3d;
class OxaDocLockWrite;

namespace Oxau {

// 0, or 3 when the host has no such variable, refuses it or holds another type.
OXACORE_EXPORT Kova::ErrorStatus getSysVar(const wchar_t* name, int& value);
OXACORE_EXPORT Kova::ErrorStatus getSysVar(const wchar_t* name, double& value);
OXACORE_EXPORT Kova::ErrorStatus getSysVar(const wchar_t* name, KoGePoint2d& value);
OXACORE_EXPORT Kova::ErrorStatus getSysVar(const wchar_t* name, KoGePoint3d& value);
OXACORE_EXPORT Kova::ErrorStatus getSysVar(const wchar_t* name, OxaRmCString& value);
// Integers must lie in -32768..32767 (3 otherwise, nothing sent).
OXACORE_EXPORT Kova::ErrorStatus setSysVar(const wchar_t* name, int value);
OXACORE_EXPORT Kova::ErrorStatus setSysVar(const wchar_t* name, double value);
OXACORE_EXPORT Kova::ErrorStatus setSysVar(const wchar_t* name, const wchar_t* value);
OXACORE_EXPORT Kova::ErrorStatus setSysVar(const wchar_t* name, const KoGePoint2d& value);
OXACORE_EXPORT Kova::ErrorStatus setSysVar(const wchar_t* name, const KoGePoint3d& value);

// The same for the document of a drawing. Reads of a drawing without a document read the
// current document; writes to one return 3.
OXACORE_EXPORT Kova::ErrorStatus getSysVar(const wchar_t* name, int& value, KoDbDatabase* db);
OXACORE_EXPORT Kova::ErrorStatus getSysVar(const wchar_t* name, double& value, KoDbDatabase* db);
OXACORE_EXPORT Kova::ErrorStatus getSysVar(const wchar_t* name, KoGePoint2d& value, KoDbDatabase* db);
OXACORE_EXPORT Kova::ErrorStatus getSysVar(const wchar_t* name, KoGePoint3d& value, KoDbDatabase* db);
OXACORE_EXPORT Kova::ErrorStatus getSysVar(const wchar_t* name, OxaRmCString& value, KoDbDatabase* db);
OXACORE_EXPORT Kova::ErrorStatus setSysVar(const wchar_t* name, int value, KoDbDatabase* db);
OXACORE_EXPORT Kova::ErrorStatus setSysVar(const wchar_t* name, double value, KoDbDatabase* db);
OXACORE_EXPORT Kova::ErrorStatus setSysVar(const wchar_t* name, const wchar_t* value, KoDbDatabase* db);
OXACORE_EXPORT Kova::ErrorStatus setSysVar(const wchar_t* name, const KoGePoint2d& value, KoDbDatabase* db);
OXACORE_EXPORT Kova::ErrorStatus setSysVar(const wchar_t* name, const KoGePoint3d& value, KoDbDatabase* db);

// A registered runtime variable (16-bit integer); 3 when there is none or the value is
// out of range, else the variable's answer.
OXACORE_EXPORT Kova::ErrorStatus setRxVariable(const wchar_t* name, int value, void* context);

// Script symbols. The string form queues an assignment that the host evaluates after the
// current command; it returns 3 for a name that is not a plain symbol or an expression too
// long for the queue line.
OXACORE_EXPORT Kova::ErrorStatus setLispVar(const wchar_t* name, const wchar_t* value);
OXACORE_EXPORT Kova::ErrorStatus setLispVar(const wchar_t* name, double value);
OXACORE_EXPORT Kova::ErrorStatus setLispVar(const wchar_t* name, int value);
// 3 for an unset symbol or one that holds another type; the value is then untouched.
OXACORE_EXPORT Kova::ErrorStatus getLispVar(const wchar_t* name, double& value);
OXACORE_EXPORT Kova::ErrorStatus getLispVar(const wchar_t* name, int& value);
OXACORE_EXPORT Kova::ErrorStatus getLispVar(const wchar_t* name, OxaRmCString& value);
OXACORE_EXPORT Kova::ErrorStatus setLispVar(const wchar_t* name, const wchar_t* value, KoDbDatabase* db);
OXACORE_EXPORT Kova::ErrorStatus setLispVar(const wchar_t* name, double value, KoDbDatabase* db);
OXACORE_EXPORT Kova::ErrorStatus setLispVar(const wchar_t* name, int value, KoDbDatabase* db);
OXACORE_EXPORT Kova::ErrorStatus getLispVar(const wchar_t* name, double& value, KoDbDatabase* db);
OXACORE_EXPORT Kova::ErrorStatus getLispVar(const wchar_t* name, int& value, KoDbDatabase* db);
OXACORE_EXPORT Kova::ErrorStatus getLispVar(const wchar_t* name, OxaRmCString& value, KoDbDatabase* db);

// Locks the drawing's document (making it current when asked) and hands the lock to the
// caller, who deletes it to unlock and restore. 3 for a null drawing; on failure the lock
// argument is null.
OXACORE_EXPORT Kova::ErrorStatus lockDatabaseForWrite(KoDbDatabase* db, OxaDocLockWrite*& lock, bool setCurrent,
                                                      bool setCurrentWithoutDocument);

} // namespace Oxau

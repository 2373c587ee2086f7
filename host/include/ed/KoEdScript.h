// The script language of the command line: expressions typed in parentheses, symbols,
// and external functions that modules define (koedDefun) and answer (koedRet*).
// Symbols and function definitions belong to the current document.
#pragma once

#include "KoResbuf.h"
#include "db/KoDbObjectId.h"

#include <cstdint>
#include <functional>
#include <string>

// 5100, or -5001 for a missing name.
int koedDefun(const wchar_t* sname, short funcno);
int koedUndef(const wchar_t* sname, short funcno);
// The code of the external function being called, or -5001 outside a call.
int koedGetFunCode();
// The arguments of the current call; the host frees them when the call returns.
resbuf* koedGetArgs();
// The result of the current call (the last one given counts); 5100.
int koedRetList(const resbuf* rbuf);
int koedRetVal(const resbuf* rbuf);
int koedRetNil();
int koedRetT();
int koedRetVoid();
int koedRetInt(int ival);
int koedRetReal(double rval);
int koedRetStr(const wchar_t* s);
int koedRetPoint(const kods_point pt);
int koedRetName(const kods_name aname, int type);
// Symbols hold a copy of the value given; koedGetSym hands out a copy (free it with
// koutRelRb). 5100, or -5001 for a bad name or (koedGetSym) an unset symbol.
int koedPutSym(const wchar_t* sname, resbuf* value);
int koedGetSym(const wchar_t* sname, resbuf** value);
// Evaluates the expression after the current command, in the document current then.
int pql_queueexpr(const wchar_t* expr);

// Object ids as the 32-bit integers scripts carry: the first request for an id hands out a
// number that names it for the rest of the session; 0 stands for the null id.
std::int32_t koedObjectIdToInt(const KoDbObjectId& id);
// The id such a number names while its drawing is open in a document; null for 0, for a
// number never handed out and for an object whose drawing is no longer open.
KoDbObjectId koedIntToObjectId(std::int32_t value);

namespace kohost {

// Evaluates "(...)" as typed at the command line and prints the result; false on an error
// (printed as "; error: ...").
bool evaluateScriptLine(const std::wstring& text);
// The value of one expression as a chain (the caller frees it), or null with the error.
resbuf* evaluateScript(const std::wstring& text, std::wstring& error);
// Runs a command defined as "C:NAME"; false when there is none.
bool runScriptCommand(const std::wstring& name);
// Whether a script function defines the command of that name.
bool hasScriptCommand(const std::wstring& name);
// External functions of the host itself (no module): called with the function code set
// before the modules are asked. Returns true when it answered the call.
using KoScriptDispatcher = std::function<bool(int fcode)>;
void setScriptDispatcher(KoScriptDispatcher fn);
// The text of a value as the command line prints it: 12, 1.5, "a", (1.0 2.0), nil, T.
std::wstring scriptValueText(const resbuf* rb);

} // namespace kohost

// System variables: one table of typed, named values. A variable is global (one value
// for the session), per document, or per drawing (kept with the drawing database, so it
// is filed with it). Some are read-only for callers and kept by the host itself.
#pragma once

#include "KoResbuf.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class KoApDocument;

// 5100 with the value (strings are allocated: free with koutRelRb or koutDelBuffer), or
// -5001 for an unknown name or a null argument.
int koedGetVar(const wchar_t* name, resbuf* result);
// 5100, or -5001 for an unknown name, a read-only variable, a value of the wrong type or
// out of the variable's range. Reactors hear sysVarWillChange and sysVarChanged.
int koedSetVar(const wchar_t* name, const resbuf* value);

namespace kohost {

enum class KoSysVarType { kShort, kLong, kReal, kPoint2d, kPoint3d, kString };
enum class KoSysVarScope { kGlobal, kDocument, kDrawing };

struct KoSysVarValue {
    short i = 0;
    std::int32_t l = 0; // kLong
    double r = 0;
    double pt[3] = {0, 0, 0};
    std::wstring s;
};

struct KoSysVarDef {
    std::wstring name; // upper case
    KoSysVarType type = KoSysVarType::kShort;
    KoSysVarScope scope = KoSysVarScope::kGlobal;
    bool readOnly = false;
    KoSysVarValue initial;
    short minValue = -32768; // shorts only
    short maxValue = 32767;
    // A variable whose value lives elsewhere (the current view, the command state)
    // reads and writes through these; a null read hook uses the table's own store.
    std::function<KoSysVarValue()> read;
    std::function<bool(const KoSysVarValue&)> write; // false refuses the value
};

class KoSysVarTable {
public:
    KoSysVarTable();
    // Adds a variable or replaces the definition of one with the same name (values kept).
    void define(KoSysVarDef def);
    const KoSysVarDef* find(const std::wstring& name) const;
    // The value as the table holds it for the current document or drawing.
    bool value(const std::wstring& name, KoSysVarValue& v) const;
    // The host's own writes: no read-only check, the range still holds. Reactors hear
    // sysVarWillChange and sysVarChanged when the value changes.
    bool hostSet(const std::wstring& name, const KoSysVarValue& v);
    // Per-document values of a closing document go away with it.
    void forgetDocument(const KoApDocument* doc);
    // Names in alphabetical order.
    std::vector<std::wstring> names() const;

    int getVar(const wchar_t* name, resbuf* result) const;
    int setVar(const wchar_t* name, const resbuf* value);

private:
    KoSysVarValue* slot(const KoSysVarDef& d) const;
    bool store(const KoSysVarDef& d, const KoSysVarValue& v);
    mutable std::map<std::wstring, KoSysVarDef> m_defs; // header variables join on first use
    std::map<std::wstring, KoSysVarValue> m_global;
    mutable std::map<const KoApDocument*, std::map<std::wstring, KoSysVarValue>> m_perDocument;
};

KoSysVarTable& sysvars();
bool sameValue(KoSysVarType t, const KoSysVarValue& a, const KoSysVarValue& b);

// Convenience reads for the host itself; the fallback when the variable cannot be read.
int sysvarInt(const wchar_t* name, int fallback);
double sysvarReal(const wchar_t* name, double fallback);
std::wstring sysvarString(const wchar_t* name);
void setSysvarInt(const wchar_t* name, int v);
void setSysvarPoint(const wchar_t* name, const double pt[3]);

} // namespace kohost

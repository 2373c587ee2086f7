// Saves host system variables, optionally sets new values, and restores the saved values:
// pop restores one, the destructor all of them, newest first. setVar is the one place where
// the module writes a system variable.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoResbuf.h"
#include "KoStatus.h"
#include "OxaRmCString.h"

#include <list>

class KoGePoint2d;
class KoGePoint3d;

class OXACORE_EXPORT OxaSysVarNode {
public:
    // Reads the variable's value; with newValue, then sets it.
    OxaSysVarNode(const wchar_t* name, const resbuf* newValue);
    virtual ~OxaSysVarNode();
    OxaSysVarNode(const OxaSysVarNode&) = delete;
    OxaSysVarNode& operator=(const OxaSysVarNode&) = delete;

    const OxaRmCString& name() const { return m_name; }
    // Null when the variable could not be read: nothing is restored then.
    const resbuf* savedValue() const { return m_saved; }

private:
    OxaRmCString m_name;
    resbuf* m_saved = nullptr;
};

class OXACORE_EXPORT OxaSysVarStack {
public:
    OxaSysVarStack() = default;
    ~OxaSysVarStack();
    OxaSysVarStack(const OxaSysVarStack&) = delete;
    OxaSysVarStack& operator=(const OxaSysVarStack&) = delete;

    void push(const wchar_t* name);
    void push(const wchar_t* name, double value);
    void push(const wchar_t* name, const KoGePoint2d& value);
    // The value must lie in -32768..32767; outside it nothing is saved or set.
    void push(const wchar_t* name, int value);
    void push(const wchar_t* name, const wchar_t* value);
    void push(const wchar_t* name, const KoGePoint3d& value);
    // Restores and removes the newest entry with exactly this name.
    void pop(const wchar_t* name);

    int size() const { return static_cast<int>(m_nodes.size()); }

    // 0 when the host takes the value; 3 (after a stop alert naming the variable) when not.
    static Kova::ErrorStatus setVar(const wchar_t* name, const resbuf* value);

    void addNewNode(const wchar_t* name, const resbuf* value);

private:
    std::list<OxaSysVarNode*> m_nodes; // newest first
};

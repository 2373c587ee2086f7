// Runtime variables: named, typed values the host registers (beside the system variables) that
// modules read and set, with reactors told of every change.
#pragma once

#include <string>
#include <vector>

#include "KoResbuf.h"
#include "rx/KoRxDictionary.h"

class KoRxVariable;

class KoRxVariableReactor : public KoRxObject {
    KORX_DECLARE(KoRxVariableReactor);
    ~KoRxVariableReactor() override;
    // Before and after a change; newValue is the value being set.
    virtual void changing(const KoRxVariable* var, const resbuf& newValue);
    virtual void changed(const KoRxVariable* var, const resbuf& newValue);
};

class KoRxVariable : public KoRxObject {
    KORX_DECLARE(KoRxVariable);

    enum Flags : unsigned {
        kNone = 0,
        kReadOnly = 1,
    };

    // value gives the variable's type for good (its restype) and first value.
    KoRxVariable(const wchar_t* name, const resbuf& value, unsigned flags = kNone);
    ~KoRxVariable() override;
    KoRxVariable(const KoRxVariable&) = delete;
    KoRxVariable& operator=(const KoRxVariable&) = delete;

    const wchar_t* name() const { return m_name.c_str(); }
    unsigned flags() const { return m_flags; }
    // The current value; its rbnext is always null.
    const resbuf& value() const { return *m_value; }
    // eOk after setting; eInvalidInput (with the reason in *errorMessage when given) for a value of
    // another type, eIsWriteProtected for a read-only variable. ownerId is the setter (a module's
    // application pointer); reactors see the change after it is made.
    Kova::ErrorStatus setValue(const resbuf& value, void* ownerId = nullptr, std::wstring* errorMessage = nullptr);
    // The setter of the last change, or null.
    void* lastOwner() const { return m_lastOwner; }

    void addReactor(KoRxVariableReactor* reactor);
    void removeReactor(KoRxVariableReactor* reactor);

private:
    std::wstring m_name;
    unsigned m_flags;
    resbuf* m_value;
    void* m_lastOwner = nullptr;
    std::vector<KoRxVariableReactor*> m_reactors;
};

// The host's runtime variables. It holds "OXAOBJECTISOLATEMODE" and "OXAEIPINPROGRESS" (short
// integers, 0) from the start.
class KoRxVariablesDictionary : public KoRxObject {
    KORX_DECLARE(KoRxVariablesDictionary);

    KoRxVariablesDictionary();
    ~KoRxVariablesDictionary() override;

    // The current host's dictionary (an entry of the system registry).
    static KoRxVariablesDictionary* get();

    // Case ignored. Null when there is none.
    KoRxVariable* getVariable(const wchar_t* name) const;
    // Registers a new variable (owned by the dictionary). Null when the name is empty or taken.
    KoRxVariable* addVariable(const wchar_t* name, const resbuf& value, unsigned flags = KoRxVariable::kNone);
    bool deleteVariable(const wchar_t* name);
    std::vector<std::wstring> names() const;

private:
    KoRxDictionary* m_vars;
};

// Entry points to dialogs and operations that other modules implement. A module declares
// an entry point (a singleton derived from KoApHostDialog around a KoApHostDialogImp);
// the implementing module binds its function to it; callers ask isAvailable() and call
// showDialog() with a parameter object of the matching class.
#pragma once

#include "KoStatus.h"
#include "rx/KoRxClass.h"
#include "rx/KoRxObject.h"

class KoApHostDialogParams : public KoRxObject {
    KORX_DECLARE(KoApHostDialogParams);
    KoApHostDialogParams() = default;
    ~KoApHostDialogParams() override;
};

using KoApHostDialogFn = Kova::ErrorStatus (*)(KoApHostDialogParams* params);

// The host's side of one entry point; bindings belong to the current host.
class KoApHostDialogImp {
public:
    KoApHostDialogImp() = default;
    KoApHostDialogImp(const KoApHostDialogImp&) = delete;
    KoApHostDialogImp& operator=(const KoApHostDialogImp&) = delete;
    ~KoApHostDialogImp();

    bool isBound() const;
    Kova::ErrorStatus run(KoApHostDialogParams* params) const;
};

class KoApHostDialog {
public:
    explicit KoApHostDialog(KoApHostDialogImp* imp) : m_imp(imp) {}
    virtual ~KoApHostDialog() = default;
    KoApHostDialog(const KoApHostDialog&) = delete;
    KoApHostDialog& operator=(const KoApHostDialog&) = delete;

    // The bound implementation's result; eNotApplicable when nothing is bound.
    virtual Kova::ErrorStatus showDialog(KoApHostDialogParams* params);
    bool isAvailable() const;
    KoApHostDialogImp* imp() const { return m_imp; }

private:
    KoApHostDialogImp* m_imp;
};

// Binds (or, with a null function, unbinds) an implementation to an entry point. False
// for a null entry point.
bool koapBindHostDialog(KoApHostDialog* entry, KoApHostDialogFn fn);

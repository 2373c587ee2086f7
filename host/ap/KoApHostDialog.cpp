/*
 * Lets a dialog entry point call a function bound to it at run time. The bindings lie in a host
 * area, keyed by the address of the entry's KoApHostDialogImp; koapBindHostDialog changes them,
 * while showing and availability look them up through findArea.
 */
#include "ap/KoApHostDialog.h"

#include "KoHost.h"

#include <map>

KORX_DEFINE(KoApHostDialogParams, KoRxObject)

KoApHostDialogParams::~KoApHostDialogParams() = default;

namespace {

// Entry points outlive hosts; what is bound to them does not.
struct HostDialogArea : kohost::KoHostArea {
    std::map<const KoApHostDialogImp*, KoApHostDialogFn> bound;
};

HostDialogArea* findArea()
{
    // Tested before instance() is called, because an entry's destructor may run during or after
    // the host's shutdown.
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return nullptr;
    return kohost::KoHost::instance().findArea<HostDialogArea>();
}

} // namespace

KoApHostDialogImp::~KoApHostDialogImp()
{
    // Otherwise a later object at the same address would inherit this binding.
    if (HostDialogArea* a = findArea())
        a->bound.erase(this);
}

bool KoApHostDialogImp::isBound() const
{
    HostDialogArea* a = findArea();
    return a && a->bound.count(this) > 0;
}

Kova::ErrorStatus KoApHostDialogImp::run(KoApHostDialogParams* params) const
{
    HostDialogArea* a = findArea();
    auto it = a ? a->bound.find(this) : decltype(a->bound.end()){};
    if (!a || it == a->bound.end())
        return Kova::eNotApplicable;
    return it->second(params);
}

Kova::ErrorStatus KoApHostDialog::showDialog(KoApHostDialogParams* params)
{
    return m_imp ? m_imp->run(params) : Kova::eNotApplicable;
}

bool KoApHostDialog::isAvailable() const { return m_imp && m_imp->isBound(); }

bool koapBindHostDialog(KoApHostDialog* entry, KoApHostDialogFn fn)
{
    if (!entry || !entry->imp())
        return false;
    auto& bound = kohost::KoHost::instance().area<HostDialogArea>().bound;
    // Binding again replaces the earlier function; a null one unbinds.
    if (fn)
        bound[entry->imp()] = fn;
    else
        bound.erase(entry->imp());
    return true;
}

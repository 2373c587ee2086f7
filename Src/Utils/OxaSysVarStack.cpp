/*
 * Saves and restores host system variables through a list of heap-allocated nodes. Each push
 * builds a node that reads the old value and may set a new one; deleting the node, in pop or in
 * the stack's destructor, writes the old value back. All writes go through setVar, which reports a
 * refusal to the user.
 */
#include "Utils/OxaSysVarStack.h"

#include "OxaBaseUtils.h"
#include "Utils/OxauCommon.h"
#include "ed/KoEdSysVars.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGePoint3d.h"

#include <cwchar>

namespace {

constexpr unsigned int kMsgCannotRead = 11747;
constexpr unsigned int kMsgCannotSet = 11748;

void stopAlert(unsigned int number, const wchar_t* name)
{
    OxaRmCString text;
    text.FormatMessage(Oxau::resModule(), number, name ? name : L"");
    Oxa::stopAlertBox(text);
}

} // namespace

OxaSysVarNode::OxaSysVarNode(const wchar_t* name, const resbuf* newValue) : m_name(name ? name : L"")
{
    resbuf* saved = koutNewRb(KoRt::kNone);
    if (koedGetVar(m_name, saved) == KoRes::kNorm) {
        // From here the node owns the saved value. It is kept even if the host refuses the new
        // one, so the destructor still writes it back.
        m_saved = saved;
        if (newValue)
            OxaSysVarStack::setVar(m_name, newValue);
        return;
    }
    koutRelRb(saved);
    stopAlert(kMsgCannotRead, m_name);
}

OxaSysVarNode::~OxaSysVarNode()
{
    if (!m_saved)
        return;
    OxaSysVarStack::setVar(m_name, m_saved);
    koutRelRb(m_saved);
}

OxaSysVarStack::~OxaSysVarStack()
{
    // Order matters when a variable is pushed twice: at 1, pushed with 2 and then 3, it goes back
    // to 2 and then to 1.
    for (OxaSysVarNode* node : m_nodes)
        delete node;
}

Kova::ErrorStatus OxaSysVarStack::setVar(const wchar_t* name, const resbuf* value)
{
    if (koedSetVar(name, value) == KoRes::kNorm)
        return Kova::eOk;
    stopAlert(kMsgCannotSet, name);
    return Kova::eInvalidInput;
}

void OxaSysVarStack::addNewNode(const wchar_t* name, const resbuf* value)
{
    m_nodes.push_front(new OxaSysVarNode(name, value));
}

void OxaSysVarStack::push(const wchar_t* name)
{
    addNewNode(name, nullptr);
}

void OxaSysVarStack::push(const wchar_t* name, double value)
{
    const resbuf rb = Oxau::hostValue(value);
    // A local value is enough, because the node uses it only during construction and keeps no
    // pointer to it.
    addNewNode(name, &rb);
}

void OxaSysVarStack::push(const wchar_t* name, const KoGePoint2d& value)
{
    const resbuf rb = Oxau::hostValue(value);
    addNewNode(name, &rb);
}

void OxaSysVarStack::push(const wchar_t* name, int value)
{
    // A caller's error: the value is neither truncated nor sent.
    if (!Oxau::fitsInt16(value))
        return;
    const resbuf rb = Oxau::hostValue(static_cast<short>(value));
    addNewNode(name, &rb);
}

void OxaSysVarStack::push(const wchar_t* name, const wchar_t* value)
{
    const resbuf rb = Oxau::hostValue(value);
    addNewNode(name, &rb);
}

void OxaSysVarStack::push(const wchar_t* name, const KoGePoint3d& value)
{
    const resbuf rb = Oxau::hostValue(value);
    addNewNode(name, &rb);
}

void OxaSysVarStack::pop(const wchar_t* name)
{
    if (!name)
        return;
    for (auto it = m_nodes.begin(); it != m_nodes.end(); ++it) {
        // The comparison is case-sensitive, and the first match is the newest because nodes are
        // added at the front.
        if (std::wcscmp((*it)->name(), name) == 0) {
            OxaSysVarNode* node = *it;
            m_nodes.erase(it);
            delete node;
            return;
        }
    }
}

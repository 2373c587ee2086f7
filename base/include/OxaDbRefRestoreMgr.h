// The stack of restore contexts that keeps references between add-on objects across
// reference operations (merges, reloads, deep clones). Types are the base library's numbers.
#pragma once

#include "OxaBaseExport.h"

#include <vector>

class OXABASE_EXPORT OxaDbRefRestoreContext {
public:
    explicit OxaDbRefRestoreContext(int type) : m_type(type) {}
    int type() const { return m_type; }

private:
    int m_type;
};

class OXABASE_EXPORT OxaDbRefRestoreMgr {
public:
    OxaDbRefRestoreMgr() = default;
    ~OxaDbRefRestoreMgr() { clearRestoreContext(); }
    OxaDbRefRestoreMgr(const OxaDbRefRestoreMgr&) = delete;
    OxaDbRefRestoreMgr& operator=(const OxaDbRefRestoreMgr&) = delete;

    // The innermost context, or null.
    OxaDbRefRestoreContext* restoreContext() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    OxaDbRefRestoreContext* pushRestoreContext(int type);
    // False on an empty stack. With restore, the context's references are put back first.
    bool popRestoreContext(bool restore);
    void clearRestoreContext();
    int depth() const { return static_cast<int>(m_stack.size()); }

private:
    std::vector<OxaDbRefRestoreContext*> m_stack;
};

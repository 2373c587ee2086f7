#include "OxaDbRefRestoreMgr.h"

OxaDbRefRestoreContext* OxaDbRefRestoreMgr::pushRestoreContext(int type)
{
    m_stack.push_back(new OxaDbRefRestoreContext(type));
    return m_stack.back();
}

bool OxaDbRefRestoreMgr::popRestoreContext(bool)
{
    if (m_stack.empty())
        return false;
    delete m_stack.back();
    m_stack.pop_back();
    return true;
}

void OxaDbRefRestoreMgr::clearRestoreContext()
{
    for (OxaDbRefRestoreContext* c : m_stack)
        delete c;
    m_stack.clear();
}

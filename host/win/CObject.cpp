/*
 * Keeps the registry of runtime classes behind type tests and creation by name. A KoWinClassLink
 * puts itself at the head of a linked list and leaves it when destroyed; FromName searches that
 * list, and CArchive uses it to find the class of a stored object.
 */
#include "win/CObject.h"

#include <cstring>

CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, &CObject::baseCObject};

namespace kohost {
namespace {
// Runtime classes linked into the process (code metadata, shared by every host).
KoWinClassLink* g_links = nullptr;
} // namespace

KoWinClassLink::KoWinClassLink(CRuntimeClass* c) : cls(c), next(g_links) { g_links = this; }

KoWinClassLink::~KoWinClassLink()
{
    // Walks the pointers to the links rather than the links, so removing the head needs no special
    // case.
    for (KoWinClassLink** p = &g_links; *p; p = &(*p)->next)
        if (*p == this) {
            *p = next;
            break;
        }
}
} // namespace kohost

// A class counts as derived from itself; a null base gives FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c; c = c->baseClass())
        if (c == base)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "CObject") == 0)
        return &CObject::classCObject;
    // The newest link comes first, so it wins if two classes share a name.
    for (kohost::KoWinClassLink* l = kohost::g_links; l; l = l->next)
        if (std::strcmp(l->cls->m_lpszClassName, name) == 0)
            return l->cls;
    return nullptr;
}

void CObject::Serialize(CArchive&) {}
CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }
BOOL CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

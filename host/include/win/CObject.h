// Base of the layer's serialisable objects, with a runtime class that can create objects by
// name when an archive reads them back.
#pragma once

#include "win/KoWinTypes.h"

class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                  // 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)(); // null: cannot be created
    CRuntimeClass* (*m_pfnGetBaseClass)();

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    CRuntimeClass* baseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }

    // A class known to the process by name (those made with the IMPLEMENT_* macros), or null.
    static CRuntimeClass* FromName(const char* name);
};

// The schema bit that lets a class read objects stored at other schemas (it asks the archive).
#define VERSIONABLE_SCHEMA 0x80000000u

namespace kohost {
// Makes a runtime class known by name; one static per IMPLEMENT_* use.
struct KoWinClassLink {
    explicit KoWinClassLink(CRuntimeClass* cls);
    ~KoWinClassLink();
    CRuntimeClass* cls;
    KoWinClassLink* next;
};
} // namespace kohost

class CObject {
public:
    virtual ~CObject() = default;
    // The base step of every archive form: it writes and reads nothing.
    virtual void Serialize(CArchive& ar);
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const;
    BOOL IsSerializable() const;

    static CRuntimeClass classCObject;
    static CRuntimeClass* GetThisClass() { return &classCObject; }
    static CRuntimeClass* baseCObject() { return nullptr; }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(ClassName) (&ClassName::class##ClassName)

#define DECLARE_DYNAMIC(ClassName)                                                                        \
public:                                                                                                   \
    static CRuntimeClass class##ClassName;                                                                \
    static CRuntimeClass* GetThisClass() { return &class##ClassName; }                                    \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(ClassName)                                                                      \
    DECLARE_DYNAMIC(ClassName)                                                                            \
    static CObject* CreateObject();

#define DECLARE_SERIAL(ClassName) DECLARE_DYNCREATE(ClassName)

#define KOWIN_IMPLEMENT_(ClassName, BaseName, schema, create)                                             \
    static CRuntimeClass* kowinBase_##ClassName() { return RUNTIME_CLASS(BaseName); }                     \
    CRuntimeClass ClassName::class##ClassName = {#ClassName, sizeof(ClassName), schema, create,           \
                                                 &kowinBase_##ClassName};                                 \
    static kohost::KoWinClassLink kowinLink_##ClassName(RUNTIME_CLASS(ClassName));                       \
    CRuntimeClass* ClassName::GetRuntimeClass() const { return RUNTIME_CLASS(ClassName); }

#define IMPLEMENT_DYNAMIC(ClassName, BaseName) KOWIN_IMPLEMENT_(ClassName, BaseName, 0xFFFF, nullptr)
#define IMPLEMENT_DYNCREATE(ClassName, BaseName)                                                          \
    CObject* ClassName::CreateObject() { return new ClassName; }                                          \
    KOWIN_IMPLEMENT_(ClassName, BaseName, 0xFFFF, &ClassName::CreateObject)
#define IMPLEMENT_SERIAL(ClassName, BaseName, schema)                                                     \
    CObject* ClassName::CreateObject() { return new ClassName; }                                          \
    KOWIN_IMPLEMENT_(ClassName, BaseName, schema, &ClassName::CreateObject)

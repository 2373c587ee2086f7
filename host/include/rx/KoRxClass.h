// Runtime class descriptors and the macros that define them.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "rx/KoRxObject.h"

using KoRxCreateFn = KoRxObject* (*)();

namespace kohost {
class KoRxClassSpec;
}

class KoRxClass : public KoRxObject {
    KORX_DECLARE(KoRxClass);

    ~KoRxClass() override;

    const wchar_t* name() const { return m_name.c_str(); }
    KoRxClass* myParent() const { return m_parent; }
    // Empty when the class has none.
    const wchar_t* dxfName() const { return m_dxfName.c_str(); }
    const wchar_t* appName() const { return m_appName.c_str(); }
    int proxyFlags() const { return m_proxyFlags; }
    KoRxCreateFn constructor() const { return m_create; }

    // A new object of the class, or null when the class cannot be created by name.
    KoRxObject* create() const { return m_create ? m_create() : nullptr; }
    // True for the class itself and every class below it. Asked of every object on every class
    // test and cast: one look into the class's line of descent, not a walk up its parents.
    bool isDerivedFrom(const KoRxClass* other) const
    {
        return other && other->m_depth <= m_depth && m_line[other->m_depth] == other;
    }

    // Protocol extensions. The class does not own the objects: whoever adds one removes and
    // deletes it. addX returns the object it replaced, delX the object it removed (or null).
    KoRxObject* addX(const KoRxClass* protocolClass, KoRxObject* protocolObject);
    KoRxObject* delX(const KoRxClass* protocolClass);
    // Searches this class, then its parents.
    KoRxObject* queryX(const KoRxClass* protocolClass) const;
    // Only this class's own extension, or null.
    KoRxObject* getX(const KoRxClass* protocolClass) const;

private:
    friend class kohost::KoRxClassSpec;
    friend class KoRxDynamicLinker;
    friend KoRxClass* newKoRxClass(const wchar_t*, const wchar_t*, int, KoRxCreateFn, const wchar_t*,
                                   const wchar_t*);
    friend bool deleteKoRxClass(KoRxClass*);
    KoRxClass(const wchar_t* name, KoRxClass* parent, int proxyFlags, KoRxCreateFn create,
              const wchar_t* dxfName, const wchar_t* appName, const void* owner);

    std::wstring m_name;
    KoRxClass* m_parent;
    int m_proxyFlags;
    KoRxCreateFn m_create;
    std::wstring m_dxfName;
    std::wstring m_appName;
    const void* m_owner; // the static definition that made it; null for classes made by name
    std::map<const KoRxClass*, KoRxObject*> m_x;
    // The root first, this class last; a parent never changes, nor goes while a class below it is
    // there, so the line holds as long as the class.
    std::vector<const KoRxClass*> m_line;
    std::size_t m_depth = 0; // this class's place in its line
};

// Creates the class in the current host's class dictionary, under a parent that must already be
// there. A repeat of a name returns the descriptor already registered. Null (with nothing created)
// when the name is empty or the parent is unknown.
KoRxClass* newKoRxClass(const wchar_t* name, const wchar_t* parentName, int proxyFlags = 0,
                        KoRxCreateFn create = nullptr, const wchar_t* dxfName = nullptr,
                        const wchar_t* appName = nullptr);
// Removes a class from the class dictionary and deletes its descriptor (a module that unloads
// removes the classes it made). Refused (false) while another class derives from it.
bool deleteKoRxClass(KoRxClass* cls);

namespace kohost {

// The static side of one class defined with KORX_DEFINE*: finds or registers the class in the
// current host's class dictionary and caches the descriptor for that host. Every definition
// linked into the process is known, so a new host registers all of them up front and a walk of
// "ClassDictionary" sees every class.
class KoRxClassSpec {
public:
    using DescFn = KoRxClass* (*)();
    KoRxClassSpec(const wchar_t* name, DescFn parentDesc, KoRxCreateFn create, const wchar_t* dxfName,
                  const wchar_t* appName, int proxyFlags);
    ~KoRxClassSpec();
    KoRxClassSpec(const KoRxClassSpec&) = delete;
    KoRxClassSpec& operator=(const KoRxClassSpec&) = delete;

    KoRxClass* desc()
    {
        if (m_cached && m_cachedGeneration == currentGeneration())
            return m_cached;
        return lookup();
    }
    const wchar_t* name() const { return m_name; }

    // Identifies the live class dictionary; 0 while there is none. Cached descriptors are valid
    // only for the generation they were found in.
    static unsigned long currentGeneration() { return s_generation; }
    // Registers every known definition in the current host (parents first).
    static void registerAll();
    // The descriptor of the known definition of that name (registering it), or null.
    static KoRxClass* descOf(const wchar_t* name);

private:
    friend void bumpClassGeneration(bool live);
    KoRxClass* lookup();

    // Read inline: every class test and cast of every object asks for it.
    static unsigned long s_generation;

    const wchar_t* m_name;
    DescFn m_parentDesc;
    KoRxCreateFn m_create;
    const wchar_t* m_dxfName;
    const wchar_t* m_appName;
    int m_proxyFlags;
    KoRxClass* m_cached = nullptr;
    unsigned long m_cachedGeneration = 0;
    KoRxClassSpec* m_next = nullptr;
};

} // namespace kohost

#define KORX_WIDEN_(x) L##x
#define KORX_WIDEN(x) KORX_WIDEN_(x)

#define KORX_DEFINE_MEMBERS_(ClassName)                                                                  \
    KoRxClass* ClassName::desc() { return korxSpec_##ClassName.desc(); }                                 \
    ClassName* ClassName::cast(const KoRxObject* obj)                                                    \
    {                                                                                                    \
        return obj && obj->isA()->isDerivedFrom(ClassName::desc())                                       \
                   ? static_cast<ClassName*>(const_cast<KoRxObject*>(obj))                               \
                   : nullptr;                                                                            \
    }                                                                                                    \
    void ClassName::rxInit() { (void)korxSpec_##ClassName.desc(); }                                      \
    KoRxClass* ClassName::isA() const { return ClassName::desc(); }

// A runtime class that cannot be created by name.
#define KORX_DEFINE(ClassName, ParentName)                                                               \
    static kohost::KoRxClassSpec korxSpec_##ClassName(KORX_WIDEN(#ClassName), &ParentName::desc, nullptr, \
                                                      nullptr, nullptr, 0);                              \
    KORX_DEFINE_MEMBERS_(ClassName)

// A runtime class whose name differs from its C++ class name.
#define KORX_DEFINE_NAMED(ClassName, ParentName, RxName)                                                 \
    static kohost::KoRxClassSpec korxSpec_##ClassName(RxName, &ParentName::desc, nullptr, nullptr, nullptr, 0); \
    KORX_DEFINE_MEMBERS_(ClassName)

// A runtime class created by name through its default constructor.
#define KORX_DEFINE_CREATABLE(ClassName, ParentName, DxfName, AppName)                                   \
    static KoRxObject* korxMake_##ClassName() { return new ClassName(); }                                \
    static kohost::KoRxClassSpec korxSpec_##ClassName(KORX_WIDEN(#ClassName), &ParentName::desc,          \
                                                      &korxMake_##ClassName, DxfName, AppName, 0);       \
    KORX_DEFINE_MEMBERS_(ClassName)

// Records, at load, one runtime class that a module defines; the module's application
// initialises the classes of its module when it starts and removes them when it ends.
#pragma once

#include "OxaBaseExport.h"
#include "rx/KoRxClass.h"
#include "win/KoWinTypes.h"

#include <vector>

class OXABASE_EXPORT OxaRxClassDecorator {
public:
    using RxInitFn = void (*)();
    using DescFn = KoRxClass* (*)();

    // handleAddress is the address of the module's handle variable: the decorator belongs to
    // the module whose handle it holds when the application starts. The two integers are
    // kept as given.
    OxaRxClassDecorator(const wchar_t* className, const wchar_t* parentName, RxInitFn rxInit, DescFn desc,
                        HINSTANCE* handleAddress, int first, int second);
    ~OxaRxClassDecorator();
    OxaRxClassDecorator(const OxaRxClassDecorator&) = delete;
    OxaRxClassDecorator& operator=(const OxaRxClassDecorator&) = delete;

    const wchar_t* className() const { return m_className; }
    const wchar_t* parentName() const { return m_parentName; }
    RxInitFn rxInitFn() const { return m_rxInit; }
    DescFn descFn() const { return m_desc; }
    HINSTANCE moduleHandle() const { return m_handleAddress ? *m_handleAddress : nullptr; }
    int first() const { return m_first; }
    int second() const { return m_second; }

    // The decorator of that class name in any loaded module, or null.
    static OxaRxClassDecorator* find(const wchar_t* className);
    // The decorators of one module in an order where every parent comes before its children.
    static std::vector<OxaRxClassDecorator*> decoratorsOf(HINSTANCE module);
    // Runs rxInit of every decorator of the module, parents first.
    static void initClasses(HINSTANCE module);
    // Removes the module's classes from the class dictionary, children first.
    static void removeClasses(HINSTANCE module);

private:
    const wchar_t* m_className;
    const wchar_t* m_parentName;
    RxInitFn m_rxInit;
    DescFn m_desc;
    HINSTANCE* m_handleAddress;
    int m_first;
    int m_second;
};

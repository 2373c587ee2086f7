// The system registry and the host's abort function.
#pragma once

#include <stdexcept>
#include <string>

#include "rx/KoRxDictionary.h"

// Entry names of the system registry.
#define KORX_CLASS_DICTIONARY L"ClassDictionary"
#define KORX_SERVICE_DICTIONARY L"ServiceDictionary"
#define KORX_DYNAMIC_LINKER L"DynamicLinker"

// The current host's system registry: "ClassDictionary", "ServiceDictionary", "DynamicLinker" and
// whatever the host areas and modules put there. It owns its entries.
KoRxDictionary* korxSysRegistry();
KoRxDictionary* korxClassDictionary();
KoRxDictionary* korxServiceDictionary();

// Stops the host with a message. The default prints the message on stderr and aborts the process;
// a handler installed with kohost::setAbortHandler runs instead (tests throw from it).
[[noreturn]] void korxAbort(const wchar_t* message);

namespace kohost {

using KoAbortHandler = void (*)(const wchar_t* message);
// Installs a handler for korxAbort in the current host; returns the previous one. A handler that
// returns still ends the process: korxAbort never returns.
KoAbortHandler setAbortHandler(KoAbortHandler handler);

// What KoAbortInterceptor throws.
class KoHostAbort : public std::runtime_error {
public:
    explicit KoHostAbort(const wchar_t* message);
    const std::wstring& message() const { return m_message; }

private:
    std::wstring m_message;
};

// While alive, korxAbort throws KoHostAbort instead of ending the process.
class KoAbortInterceptor {
public:
    KoAbortInterceptor();
    ~KoAbortInterceptor();
    KoAbortInterceptor(const KoAbortInterceptor&) = delete;
    KoAbortInterceptor& operator=(const KoAbortInterceptor&) = delete;

private:
    KoAbortHandler m_previous;
};

} // namespace kohost

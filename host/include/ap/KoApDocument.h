// A document: one open drawing with its own input, command state and locks.
#pragma once

#include "KoHost.h"
#include "KoStatus.h"
#include "rx/KoRxObject.h"
#include "rx/KoRxClass.h"

#include <deque>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

class KoDbDatabase;
class KoEdInputPointManager;

namespace kohost {
class KoEdInputSource;
class KoApDocInput;
struct KoApDocState;
} // namespace kohost

namespace KoAp {
// Lock modes are bits: a document at rest is kNotLocked, a running command holds kWrite.
enum DocLockMode : int {
    kNone = 0x0,
    kAutoWrite = 0x1,
    kNotLocked = 0x2,
    kWrite = 0x4,
    kProtectedAutoWrite = 0x8,
    kRead = 0x10,
    kXWrite = 0x40,
};
} // namespace KoAp

class KoApDocument : public KoRxObject {
    KORX_DECLARE(KoApDocument);

    ~KoApDocument() override;
    KoApDocument(const KoApDocument&) = delete;
    KoApDocument& operator=(const KoApDocument&) = delete;

    KoDbDatabase* database() const { return m_db; }
    // Full path of the drawing file; empty for a drawing never saved.
    const wchar_t* fileName() const { return m_fileName.c_str(); }
    // The file name without folder, or "DrawingN.dwg" for a new drawing.
    const wchar_t* docTitle() const { return m_title.c_str(); }

    // The strongest lock held. Locks are all taken on the host's one thread, so the
    // caller's own locks are always included.
    KoAp::DocLockMode lockMode(bool bIncludeMyLocks = false) const;
    KoAp::DocLockMode myLockMode() const { return lockMode(true); }
    // No command, script expression or prompt is running.
    bool isQuiescent() const;
    // A drawing opened again while another document has it open is read-only: it cannot be
    // saved under its own name.
    bool isReadOnly() const { return m_readOnly; }

    // What changed since the drawing was opened or saved (DBMOD): 1 objects, 4 header variables.
    int dbmod() const { return m_dbmod; }
    // Keeps the modified state across work that must not count as a change.
    void pushDbmod() { m_dbmodStack.push_back(m_dbmod); }
    void popDbmod();

    // The document's input-point manager (defined with the input-point manager).
    KoEdInputPointManager* inputPointManager();

    // Where the document reads its answers: its own source, else the host's default.
    // Lines queued for the document and the values of a running koedCmd come first.
    kohost::KoEdInputSource& inputSource();
    void setInputSource(std::unique_ptr<kohost::KoEdInputSource> src);

    // Per-document state of other host areas, created on first use and destroyed with
    // the document (newest first).
    template <class T>
    T& area()
    {
        for (auto& s : m_areas)
            if (s.first == std::type_index(typeid(T)))
                return static_cast<T&>(*s.second);
        m_areas.emplace_back(std::type_index(typeid(T)), std::make_unique<T>());
        return static_cast<T&>(*m_areas.back().second);
    }

    // The host's command state of this document.
    kohost::KoApDocState& state() { return *m_state; }
    const kohost::KoApDocState& state() const { return *m_state; }

private:
    friend class KoApDocManager;
    KoApDocument(KoDbDatabase* db, std::wstring fileName, std::wstring title);
    void setFileName(const std::wstring& path);

    KoDbDatabase* m_db = nullptr; // owned
    std::wstring m_fileName;
    std::wstring m_title;
    bool m_readOnly = false;
    int m_dbmod = 0;
    std::vector<int> m_dbmodStack;
    friend struct KoApDbmodWatch;
    std::unique_ptr<kohost::KoApDocState> m_state;
    std::unique_ptr<kohost::KoApDocInput> m_input;
    std::vector<std::pair<std::type_index, std::unique_ptr<kohost::KoHostArea>>> m_areas;
};

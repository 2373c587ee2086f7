// The document manager: the open documents, the current and the active one, locks,
// and new, open, save and close of drawings.
#pragma once

#include "ap/KoApDocument.h"

#include <memory>
#include <string>
#include <vector>

#include "rx/KoRxObject.h"

class KoApDocManager;
namespace KoRx {
enum AppMsgCode : int;
}

class KoApDocManagerReactor : public KoRxObject {
    KORX_DECLARE(KoApDocManagerReactor);

    ~KoApDocManagerReactor() override = default;
    virtual void documentCreateStarted(KoApDocument*) {}
    virtual void documentCreated(KoApDocument*) {}
    virtual void documentCreateCanceled(KoApDocument*) {}
    virtual void documentToBeDestroyed(KoApDocument*) {}
    virtual void documentDestroyed(const wchar_t* /*fileName*/) {}
    // A reactor may call veto() from here to refuse the change.
    virtual void documentLockModeWillChange(KoApDocument*, KoAp::DocLockMode /*myCurrentMode*/,
                                            KoAp::DocLockMode /*myNewMode*/, KoAp::DocLockMode /*currentMode*/,
                                            const wchar_t* /*globalCmdName*/)
    {
    }
    virtual void documentLockModeChangeVetoed(KoApDocument*, const wchar_t* /*globalCmdName*/) {}
    // Taking a lock may still be refused from here (veto()): the lock is released again.
    virtual void documentLockModeChanged(KoApDocument*, KoAp::DocLockMode /*myPreviousMode*/,
                                         KoAp::DocLockMode /*myCurrentMode*/, KoAp::DocLockMode /*currentMode*/,
                                         const wchar_t* /*globalCmdName*/)
    {
    }
    virtual void documentBecameCurrent(KoApDocument*) {}
    virtual void documentToBeActivated(KoApDocument*) {}
    virtual void documentToBeDeactivated(KoApDocument*) {}
    virtual void documentActivationModified(bool /*bActivation*/) {}
    virtual void documentActivated(KoApDocument*) {}

    // Refuses the lock-mode change being announced.
    Kova::ErrorStatus veto();
    Kova::ErrorStatus vetoLockModeChange() { return veto(); }
};

class KoApDocumentIterator {
public:
    explicit KoApDocumentIterator(std::vector<KoApDocument*> docs) : m_docs(std::move(docs)) {}
    bool done() const { return m_pos >= m_docs.size(); }
    void step() { ++m_pos; }
    KoApDocument* document() const { return done() ? nullptr : m_docs[m_pos]; }

private:
    std::vector<KoApDocument*> m_docs;
    size_t m_pos = 0;
};

class KoApDocManager {
public:
    KoApDocManager();
    ~KoApDocManager();
    KoApDocManager(const KoApDocManager&) = delete;
    KoApDocManager& operator=(const KoApDocManager&) = delete;

    KoApDocument* curDocument() const { return m_cur; }
    KoApDocument* mdiActiveDocument() const { return m_active; }
    // The document of a database; null for a null database or one without a document.
    KoApDocument* document(const KoDbDatabase* db) const;
    int documentCount() const { return static_cast<int>(m_docs.size()); }
    // The document is one of the open ones (not closed meanwhile).
    bool isOpen(const KoApDocument* doc) const;
    // The caller deletes the iterator.
    KoApDocumentIterator* newKoApDocumentIterator() const;

    // Makes doc the document the host works on, optionally locking it and activating its
    // window. Fails for an unknown document, a refused lock, or activation while it is disabled.
    Kova::ErrorStatus setCurDocument(KoApDocument* doc, KoAp::DocLockMode mode = KoAp::kNone,
                                     bool activate = false);
    Kova::ErrorStatus activateDocument(KoApDocument* doc, bool bPassScript = false);

    // Locks nest: each successful lockDocument is undone by one unlockDocument.
    Kova::ErrorStatus lockDocument(KoApDocument* doc, KoAp::DocLockMode mode = KoAp::kWrite,
                                   const wchar_t* globalCmdName = nullptr, const wchar_t* localCmdName = nullptr,
                                   bool prompt = true);
    Kova::ErrorStatus unlockDocument(KoApDocument* doc);

    // 0 (eOk) when granted. While disabled, no other document can be activated.
    Kova::ErrorStatus disableDocumentActivation();
    Kova::ErrorStatus enableDocumentActivation();
    bool isDocumentActivationEnabled() const { return m_activationDisabled == 0; }

    // A new drawing (the template is read when it names a drawing file) or an existing one,
    // as a new document that becomes current and active.
    Kova::ErrorStatus appContextNewDocument(const wchar_t* templateName);
    Kova::ErrorStatus appContextOpenDocument(const wchar_t* path);
    Kova::ErrorStatus closeDocument(KoApDocument* doc);

    // Queues text for the document: lines run after its current command as if typed.
    Kova::ErrorStatus sendStringToExecute(KoApDocument* doc, const wchar_t* text, bool activate = true,
                                          bool bWrapUpInactiveDoc = false, bool bEchoString = true);
    // Lines waiting in the document's queue.
    int inputPending(KoApDocument* doc) const;

    void addReactor(KoApDocManagerReactor* r);
    void removeReactor(KoApDocManagerReactor* r);

    // ---- host additions ----
    // Saves the document's drawing under its name or a new one; beginSave reactors may veto.
    // eFileAccessErr for a read-only copy under its own name, and for a file another document
    // holds.
    Kova::ErrorStatus saveDocument(KoApDocument* doc, const wchar_t* path = nullptr);
    // The document, other than except, that holds the file for writing; null when none does.
    KoApDocument* fileHolder(const wchar_t* path, const KoApDocument* except = nullptr) const;
    bool vetoRequested() const { return m_veto; }

private:
    friend class KoApDocManagerReactor;
    template <class F>
    void fire(F&& f);
    Kova::ErrorStatus changeLock(KoApDocument* doc, bool taking, KoAp::DocLockMode mode, const wchar_t* cmd);
    // Closes the document now; taking back a making cut short by a throw, notices that throw too
    // do not stop it.
    void destroy(KoApDocument* doc, bool takingBack = false);
    // A document for a database made elsewhere (the drawing becomes the document's). It comes
    // busy: the caller takes the scope over with kohost::KoApDocBusy::adopt.
    KoApDocument* adoptDatabase(KoDbDatabase* db, const std::wstring& fileName);
    friend class KoApModuleMessenger;
    void tellModule(const wchar_t* moduleName);
    // Sends msg to every module with doc current, then makes the document current before current again.
    void tellModulesWithCurrent(KoApDocument* doc, KoRx::AppMsgCode msg);

    std::vector<std::unique_ptr<KoApDocument>> m_docs;
    std::vector<KoApDocManagerReactor*> m_reactors;
    KoApDocument* m_cur = nullptr;
    KoApDocument* m_active = nullptr;
    int m_activationDisabled = 0;
    int m_newCount = 0;
    bool m_veto = false;
    std::unique_ptr<KoRxObject> m_messenger; // tells modules of the documents
};

// The host's document manager (never null while the host lives).
KoApDocManager* kodocManager();
inline KoApDocManager* koDocManagerPtr() { return kodocManager(); }
// The current document, or null.
KoApDocument* curDoc();

namespace kohost {
// An open document by its number in the manager's order (from 1), its title (".dwg" may be left
// out) or its file's path, without regard to case; null when none is.
KoApDocument* findOpenDocument(const std::wstring& which);
} // namespace kohost

namespace kohost {
// Starts the editor of the current host: the command stack ("KOVA_REGISTERED_COMMANDS")
// and the editor ("KoEditor") in the system registry, the document manager, and, when
// asked, a first document with a new drawing.
Kova::ErrorStatus startSession(bool newDocument = true);
// Two names of one file ('\\' or '/', relative or absolute).
bool samePath(const std::wstring& a, const std::wstring& b);
} // namespace kohost

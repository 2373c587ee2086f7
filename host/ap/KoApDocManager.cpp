#include "ap/KoApDocManager.h"

#include "KoHost.h"
#include "KoText.h"
#include "ap/KoApDocState.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbHostApplicationServices.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEditor.h"
#include "ed/KoEdCommandStack.h"

#include "KoApDrawing.h"
#include "rx/KoRxDynamicLinker.h"

#include "rx/KoRxClass.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <utility>

KORX_DEFINE(KoApDocManagerReactor, KoRxObject)

namespace {

struct DocArea : kohost::KoHostArea {
    KoApDocManager manager;
};

} // namespace

KoApDocManager* kodocManager()
{
    kohost::KoHost& h = kohost::KoHost::instance();
    if (DocArea* a = h.findArea<DocArea>())
        return &a->manager;
    // Databases must outlive the documents that own them: their area comes first.
    kohost::touchDatabaseArea();
    return &h.area<DocArea>().manager;
}

KoApDocument* curDoc()
{
    if (!kohost::KoHost::exists())
        return nullptr;
    DocArea* a = kohost::KoHost::instance().findArea<DocArea>();
    return a ? a->manager.curDocument() : nullptr;
}

Kova::ErrorStatus KoApDocManagerReactor::veto()
{
    if (!kohost::KoHost::exists())
        return Kova::eInvalidInput;
    DocArea* a = kohost::KoHost::instance().findArea<DocArea>();
    if (!a)
        return Kova::eInvalidInput;
    a->manager.m_veto = true;
    return Kova::eOk;
}

namespace kohost {

KoApDocBusy::KoApDocBusy(KoApDocument* doc) : m_doc(doc), m_exceptions(std::uncaught_exceptions())
{
    if (m_doc)
        ++m_doc->state().busy;
}

KoApDocBusy::KoApDocBusy(KoApDocument* doc, Adopted) : m_doc(doc), m_exceptions(std::uncaught_exceptions()) {}

KoApDocBusy KoApDocBusy::adopt(KoApDocument* doc) { return KoApDocBusy(doc, Adopted{}); }

KoApDocument* KoApDocBusy::handOver() { return std::exchange(m_doc, nullptr); }

void KoApDocBusy::release()
{
    KoApDocument* doc = std::exchange(m_doc, nullptr);
    if (!doc)
        return;
    KoApDocState& st = doc->state();
    if (--st.busy == 0 && st.closePending)
        kodocManager()->closeDocument(doc);
}

KoApDocBusy::~KoApDocBusy() noexcept(false)
{
    if (std::uncaught_exceptions() == m_exceptions) {
        release();
        return;
    }
    try {
        release();
    } catch (...) {
        // Already leaving by an exception: that one stands.
    }
}

} // namespace kohost

// Modules hear of every document as it starts and ends; one that loads while documents are
// open hears of each of them.
class KoApModuleMessenger : public KoRxDLinkerReactor {
public:
    explicit KoApModuleMessenger(KoApDocManager* dm) : m_dm(dm) {}
    void rxAppLoaded(const wchar_t* moduleName) override { m_dm->tellModule(moduleName); }

private:
    KoApDocManager* m_dm;
};

KoApDocManager::KoApDocManager()
{
    auto messenger = std::make_unique<KoApModuleMessenger>(this);
    korxDynamicLinker()->addReactor(messenger.get());
    m_messenger = std::move(messenger);
}

void KoApDocManager::tellModule(const wchar_t* moduleName)
{
    void* app = korxDynamicLinker()->appIdOf(moduleName);
    // The module may open or close documents as it hears: it hears of those open as it loaded
    // that are open still, each held open while it hears of it.
    std::vector<KoApDocument*> docs;
    for (const auto& d : m_docs)
        docs.push_back(d.get());
    for (KoApDocument* doc : docs) {
        if (!isOpen(doc))
            continue;
        kohost::KoApDocBusy busy(doc);
        korxDynamicLinker()->sendMessage(app, KoRx::kLoadDwgMsg, doc);
    }
}

void KoApDocManager::tellModulesWithCurrent(KoApDocument* doc, KoRx::AppMsgCode msg)
{
    // The document current before is current again however the telling ends, a throw included,
    // unless a module made another current meanwhile; none is when that one closed.
    struct Before {
        KoApDocManager& dm;
        KoApDocument* doc;
        KoApDocument* current;
        KoDbDatabase* working;
        ~Before()
        {
            if (dm.m_cur != doc || current == doc)
                return;
            const bool backToBefore = !current || dm.isOpen(current);
            dm.m_cur = backToBefore ? current : nullptr;
            kohost::setWorkingDatabase(backToBefore ? working : nullptr);
        }
    } before{*this, doc, m_cur, kodbHostApplicationServices()->workingDatabase()};
    m_cur = doc;
    kohost::setWorkingDatabase(doc->database());
    korxDynamicLinker()->broadcast(msg, doc);
}

KoApDocManager::~KoApDocManager()
{
    // The host is ending: no reactors, newest document first.
    m_reactors.clear();
    if (auto* r = static_cast<KoRxDLinkerReactor*>(m_messenger.get()))
        korxDynamicLinker()->removeReactor(r);
    m_cur = m_active = nullptr;
    while (!m_docs.empty())
        m_docs.pop_back();
}

template <class F>
void KoApDocManager::fire(F&& f)
{
    kohost::forEachStillListed(m_reactors, f);
}

void KoApDocManager::addReactor(KoApDocManagerReactor* r)
{
    if (r && std::find(m_reactors.begin(), m_reactors.end(), r) == m_reactors.end())
        m_reactors.push_back(r);
}

void KoApDocManager::removeReactor(KoApDocManagerReactor* r)
{
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), r), m_reactors.end());
}

KoApDocument* KoApDocManager::document(const KoDbDatabase* db) const
{
    if (!db)
        return nullptr;
    for (const auto& d : m_docs)
        if (d->database() == db)
            return d.get();
    return nullptr;
}

bool KoApDocManager::isOpen(const KoApDocument* doc) const
{
    return doc && std::any_of(m_docs.begin(), m_docs.end(), [&](const auto& d) { return d.get() == doc; });
}

KoApDocumentIterator* KoApDocManager::newKoApDocumentIterator() const
{
    std::vector<KoApDocument*> docs;
    for (const auto& d : m_docs)
        docs.push_back(d.get());
    return new KoApDocumentIterator(std::move(docs));
}

Kova::ErrorStatus KoApDocManager::setCurDocument(KoApDocument* doc, KoAp::DocLockMode mode, bool activate)
{
    if (!isOpen(doc))
        return Kova::eInvalidInput;
    if (activate && doc != m_active && m_activationDisabled > 0)
        return Kova::eLockViolation;
    kohost::KoApDocBusy busy(doc);
    if (mode != KoAp::kNone) {
        Kova::ErrorStatus es = lockDocument(doc, mode);
        if (es != Kova::eOk)
            return es;
    }
    if (doc != m_cur) {
        m_cur = doc;
        kohost::setWorkingDatabase(doc->database());
        fire([&](KoApDocManagerReactor* r) { r->documentBecameCurrent(doc); });
    }
    if (activate)
        return activateDocument(doc);
    return Kova::eOk;
}

Kova::ErrorStatus KoApDocManager::activateDocument(KoApDocument* doc, bool)
{
    if (!isOpen(doc))
        return Kova::eInvalidInput;
    if (doc == m_active) {
        if (m_cur != doc)
            return setCurDocument(doc);
        return Kova::eOk;
    }
    if (m_activationDisabled > 0)
        return Kova::eLockViolation;
    kohost::KoApDocBusy busy(doc);
    KoApDocument* old = m_active;
    // The one left is told it goes, and stays for that.
    kohost::KoApDocBusy oldBusy(old);
    if (old)
        fire([&](KoApDocManagerReactor* r) { r->documentToBeDeactivated(old); });
    fire([&](KoApDocManagerReactor* r) { r->documentToBeActivated(doc); });
    m_active = doc;
    if (m_cur != doc) {
        m_cur = doc;
        kohost::setWorkingDatabase(doc->database());
        fire([&](KoApDocManagerReactor* r) { r->documentBecameCurrent(doc); });
    }
    fire([&](KoApDocManagerReactor* r) { r->documentActivated(doc); });
    return Kova::eOk;
}

Kova::ErrorStatus KoApDocManager::changeLock(KoApDocument* doc, bool taking, KoAp::DocLockMode mode,
                                             const wchar_t* cmd)
{
    kohost::KoApDocBusy busy(doc);
    KoAp::DocLockMode before = doc->lockMode(true);
    std::wstring name = cmd ? cmd : L"";
    KoAp::DocLockMode after;
    if (taking) {
        doc->state().locks.push_back(kohost::KoApLock{mode, name});
        after = doc->lockMode(true);
        doc->state().locks.pop_back();
    } else {
        kohost::KoApLock top = doc->state().locks.back();
        name = top.globalCmdName;
        doc->state().locks.pop_back();
        after = doc->lockMode(true);
        doc->state().locks.push_back(top);
    }
    m_veto = false;
    fire([&](KoApDocManagerReactor* r) {
        r->documentLockModeWillChange(doc, before, after, before, name.c_str());
    });
    bool vetoed = m_veto;
    m_veto = false;
    // Releasing a lock cannot be refused: only taking one can.
    if (vetoed && taking) {
        fire([&](KoApDocManagerReactor* r) { r->documentLockModeChangeVetoed(doc, name.c_str()); });
        return Kova::eLockViolation;
    }
    if (taking)
        doc->state().locks.push_back(kohost::KoApLock{mode, name});
    else
        doc->state().locks.pop_back();
    fire([&](KoApDocManagerReactor* r) { r->documentLockModeChanged(doc, before, after, after, name.c_str()); });
    // A reactor may still refuse the command once the lock is taken: the lock goes again.
    vetoed = m_veto;
    m_veto = false;
    if (vetoed && taking) {
        doc->state().locks.pop_back();
        fire([&](KoApDocManagerReactor* r) { r->documentLockModeChangeVetoed(doc, name.c_str()); });
        return Kova::eLockViolation;
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoApDocManager::lockDocument(KoApDocument* doc, KoAp::DocLockMode mode, const wchar_t* globalCmdName,
                                               const wchar_t*, bool)
{
    if (!isOpen(doc))
        return Kova::eInvalidInput;
    if (mode == KoAp::kNone || mode == KoAp::kNotLocked)
        return Kova::eInvalidInput;
    // A read lock cannot join a write lock held elsewhere; on the host's one thread every
    // lock is the caller's own, so only an exclusive lock shuts the others out.
    if (doc->lockMode(true) == KoAp::kXWrite && mode != KoAp::kXWrite)
        return Kova::eLockViolation;
    return changeLock(doc, true, mode, globalCmdName);
}

Kova::ErrorStatus KoApDocManager::unlockDocument(KoApDocument* doc)
{
    if (!isOpen(doc))
        return Kova::eInvalidInput;
    if (doc->state().locks.empty())
        return Kova::eNotApplicable;
    return changeLock(doc, false, KoAp::kNone, nullptr);
}

Kova::ErrorStatus KoApDocManager::disableDocumentActivation()
{
    if (m_activationDisabled++ == 0)
        fire([](KoApDocManagerReactor* r) { r->documentActivationModified(false); });
    return Kova::eOk;
}

Kova::ErrorStatus KoApDocManager::enableDocumentActivation()
{
    if (m_activationDisabled == 0)
        return Kova::eNotApplicable;
    if (--m_activationDisabled == 0)
        fire([](KoApDocManagerReactor* r) { r->documentActivationModified(true); });
    return Kova::eOk;
}

KoApDocument* KoApDocManager::adoptDatabase(KoDbDatabase* db, const std::wstring& fileName)
{
    std::wstring title = fileName;
    if (fileName.empty())
        title = L"Drawing" + std::to_wstring(++m_newCount) + L".dwg";
    std::unique_ptr<KoApDocument> doc(new KoApDocument(db, L"", title));
    if (!fileName.empty())
        doc->setFileName(fileName);
    KoApDocument* raw = doc.get();
    fire([&](KoApDocManagerReactor* r) { r->documentCreateStarted(raw); });
    m_docs.push_back(std::move(doc));
    try {
        // Busy from its making: the caller takes the scope over.
        kohost::KoApDocBusy busy(raw);
        fire([&](KoApDocManagerReactor* r) { r->documentCreated(raw); });
        // Modules hear of a drawing with its document current: what they set up then (script
        // functions, the working drawing's data) belongs to that document.
        tellModulesWithCurrent(raw, KoRx::kLoadDwgMsg);
        return busy.handOver();
    } catch (...) {
        // A making cut short by a throw is taken back, so that no document is left open that its
        // maker never got; those that heard of it hear of its end.
        if (isOpen(raw))
            destroy(raw, true);
        throw;
    }
}

Kova::ErrorStatus KoApDocManager::appContextNewDocument(const wchar_t* templateName)
{
    if (m_activationDisabled > 0)
        return Kova::eLockViolation;
    Kova::ErrorStatus es = Kova::eOk;
    KoDbDatabase* db = kohost::newDrawingDatabase(templateName, es);
    if (es != Kova::eOk)
        return es;
    KoApDocument* doc = adoptDatabase(db, L"");
    kohost::KoApDocBusy busy = kohost::KoApDocBusy::adopt(doc);
    return activateDocument(doc);
}

Kova::ErrorStatus KoApDocManager::appContextOpenDocument(const wchar_t* path)
{
    if (!path || !*path)
        return Kova::eInvalidInput;
    if (m_activationDisabled > 0)
        return Kova::eLockViolation;
    kohost::fireEditor([&](KoEditorReactor* r) { r->beginDwgOpen(path); });
    Kova::ErrorStatus es = Kova::eOk;
    KoDbDatabase* db = nullptr;
    {
        // A read left by an exception is an open that failed.
        kohost::KoNoticeOnExit failed([&] { kohost::fireEditor([&](KoEditorReactor* r) { r->endDwgOpen(path, nullptr); }); });
        db = kohost::readDrawingDatabase(path, es);
        failed.settled();
    }
    if (es != Kova::eOk || !db) {
        kohost::fireEditor([&](KoEditorReactor* r) { r->endDwgOpen(path, nullptr); });
        return es != Kova::eOk ? es : Kova::eFileNotFound;
    }
    bool alreadyOpen = std::any_of(m_docs.begin(), m_docs.end(),
                                   [&](const auto& d) { return kohost::samePath(d->fileName(), path); });
    KoApDocument* doc = nullptr;
    {
        // A document whose making a throw cut short is taken back: the open failed.
        kohost::KoNoticeOnExit failed([&] { kohost::fireEditor([&](KoEditorReactor* r) { r->endDwgOpen(path, nullptr); }); });
        doc = adoptDatabase(db, path);
        failed.settled();
    }
    kohost::KoApDocBusy busy = kohost::KoApDocBusy::adopt(doc);
    doc->m_readOnly = alreadyOpen;
    // The file's drawing is in its document first; the open ends after that, so that what
    // dwgFileOpened marks as being read in is over by endDwgOpen (see README.md).
    kohost::fireEditor([&](KoEditorReactor* r) { r->dwgFileOpened(db, path); });
    kohost::fireEditor([&](KoEditorReactor* r) { r->endDwgOpen(path, db); });
    es = activateDocument(doc);
    kohost::fireEditor([&](KoEditorReactor* r) { r->initialDwgFileOpenComplete(db); });
    return es;
}

Kova::ErrorStatus KoApDocManager::closeDocument(KoApDocument* doc)
{
    if (!isOpen(doc))
        return Kova::eInvalidInput;
    kohost::KoApDocState& st = doc->state();
    // Asked again by what its close tells: it is going already.
    if (st.closing)
        return Kova::eOk;
    // Freed now, it would be read by what is telling of it or running in it.
    if (!st.commands.empty() || st.busy > 0 || kohost::drawingTellsEvent(doc->database())) {
        st.closePending = true;
        return Kova::eOk;
    }
    destroy(doc);
    return Kova::eOk;
}

void KoApDocManager::destroy(KoApDocument* doc, bool takingBack)
{
    // Cut short by a throw before it is off the list, the document stays open and closes again;
    // one taken back goes whatever its notices throw, since an exception is on its way already.
    const auto tell = [takingBack](auto&& notice) {
        if (!takingBack)
            return notice();
        try {
            notice();
        } catch (...) {
        }
    };
    kohost::KoApDocState* going = &doc->state();
    going->closing = true;
    going->closePending = false;
    kohost::KoNoticeOnExit reopened([&] { going->closing = false; });
    KoDbDatabase* db = doc->database();
    tell([&] { kohost::fireEditor([&](KoEditorReactor* r) { r->beginDocClose(db); }); });
    tell([&] { kohost::fireEditor([&](KoEditorReactor* r) { r->docCloseWillStart(db); }); });
    tell([&] { fire([&](KoApDocManagerReactor* r) { r->documentToBeDestroyed(doc); }); });
    // As with a new drawing: modules take down what they set up with the document current.
    tell([&] { tellModulesWithCurrent(doc, KoRx::kUnloadDwgMsg); });
    reopened.settled();
    std::wstring name = doc->fileName();
    auto it = std::find_if(m_docs.begin(), m_docs.end(), [&](const auto& d) { return d.get() == doc; });
    std::unique_ptr<KoApDocument> owned = std::move(*it);
    m_docs.erase(it);
    bool wasCurrent = m_cur == doc, wasActive = m_active == doc;
    if (wasCurrent)
        m_cur = nullptr;
    if (wasActive)
        m_active = nullptr;
    kohost::sysvars().forgetDocument(doc);
    koapLongTransactionManagerPtr()->forget(doc);
    if (db)
        tell([&] { kohost::fireEditor([&](KoEditorReactor* r) { r->databaseToBeDestroyed(db); }); });
    if (wasCurrent || wasActive)
        kohost::setWorkingDatabase(nullptr);
    owned.reset();
    // Another open document takes over, also when a reactor's throw cuts its notices short: the throw
    // reaches the caller after it, and the host is never left without a current document.
    std::exception_ptr thrown;
    try {
        tell([&] { fire([&](KoApDocManagerReactor* r) { r->documentDestroyed(name.c_str()); }); });
    } catch (...) {
        thrown = std::current_exception();
    }
    if (!m_docs.empty() && (wasActive || wasCurrent)) {
        KoApDocument* next = m_docs.back().get();
        // Held off or not, activation is held off again however the take-over ends.
        const int disabled = std::exchange(m_activationDisabled, 0);
        kohost::KoNoticeOnExit heldOff([this, disabled] { m_activationDisabled = disabled; });
        try {
            activateDocument(next);
        } catch (...) {
            if (!thrown)
                thrown = std::current_exception();
            m_active = next;
            if (m_cur != next) {
                m_cur = next;
                kohost::setWorkingDatabase(next->database());
            }
        }
    }
    if (thrown)
        std::rethrow_exception(thrown);
}

Kova::ErrorStatus KoApDocManager::sendStringToExecute(KoApDocument* doc, const wchar_t* text, bool, bool, bool)
{
    if (!text || !isOpen(doc))
        return Kova::eInvalidInput;
    // Cancel characters in front are keys, not text: each cancels one level of what runs, and
    // the input waiting for it goes too.
    std::size_t cancels = 0;
    while (text[cancels] == L'\x03' || text[cancels] == L'\x1b')
        ++cancels;
    if (cancels > 0) {
        kohost::KoApDocState& st = doc->state();
        st.queued.clear();
        st.queueAnswers = 0;
        st.injected.clear();
        const std::size_t levels = std::max(st.commands.size(), std::size_t{st.promptDepth > 0 ? 1u : 0u});
        // The next prompts read them, as keys pressed now; a command that asks nothing more
        // ends as it would have.
        for (std::size_t i = 0; i < std::min(cancels, levels); ++i)
            st.injected.push_back(L"^C");
    }
    kohost::queueLines(doc->state(), text + cancels);
    return Kova::eOk;
}

int KoApDocManager::inputPending(KoApDocument* doc) const
{
    return doc ? static_cast<int>(doc->state().queued.size() + doc->state().injected.size()) : 0;
}

KoApDocument* KoApDocManager::fileHolder(const wchar_t* path, const KoApDocument* except) const
{
    if (!path || !*path)
        return nullptr;
    for (const auto& d : m_docs)
        if (d.get() != except && !d->isReadOnly() && kohost::samePath(d->fileName(), path))
            return d.get();
    return nullptr;
}

Kova::ErrorStatus KoApDocManager::saveDocument(KoApDocument* doc, const wchar_t* path)
{
    if (!doc || !doc->database())
        return Kova::eNoDatabase;
    std::wstring target = path && *path ? path : doc->fileName();
    if (target.empty())
        return Kova::eInvalidInput;
    kohost::KoApDocBusy busy(doc);
    KoDbDatabase* db = doc->database();
    // A file is written by the document that holds it: a read-only copy of it, or another
    // drawing saved over it, would throw away what its owner saves next.
    if (doc->isReadOnly() && kohost::samePath(target, doc->fileName()))
        return Kova::eFileAccessErr;
    if (fileHolder(target.c_str(), doc))
        return Kova::eFileAccessErr;
    if (koedEditor()->fireVetoable([&](KoEditorReactor* r) { r->beginSave(db, target.c_str()); })) {
        kohost::fireEditor([&](KoEditorReactor* r) { r->abortSave(db); });
        return Kova::eInvalidInput;
    }
    Kova::ErrorStatus es = Kova::eOk;
    {
        // A save left by an exception is aborted.
        kohost::KoNoticeOnExit aborted([&] { kohost::fireEditor([&](KoEditorReactor* r) { r->abortSave(db); }); });
        es = kohost::saveDrawingDatabase(db, target.c_str());
        aborted.settled();
    }
    if (es != Kova::eOk) {
        kohost::fireEditor([&](KoEditorReactor* r) { r->abortSave(db); });
        return es;
    }
    doc->setFileName(target);
    doc->m_readOnly = false;
    doc->m_dbmod = 0;
    doc->m_dbmodStack.clear();
    kohost::fireEditor([&](KoEditorReactor* r) { r->saveComplete(db, target.c_str()); });
    return Kova::eOk;
}

namespace kohost {

bool samePath(const std::wstring& a, const std::wstring& b)
{
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    auto norm = [&](const std::wstring& p) {
        std::wstring s = p;
        for (wchar_t& c : s)
            if (c == L'\\')
                c = L'/';
        return std::filesystem::weakly_canonical(std::filesystem::path(toUtf8(s)), ec).lexically_normal();
    };
    return norm(a) == norm(b);
}

KoApDocument* findOpenDocument(const std::wstring& which)
{
    if (which.empty())
        return nullptr;
    std::vector<KoApDocument*> docs;
    std::unique_ptr<KoApDocumentIterator> it(kodocManager()->newKoApDocumentIterator());
    for (; !it->done(); it->step())
        docs.push_back(it->document());
    if (std::all_of(which.begin(), which.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
        size_t n = which.size() < 6 ? std::stoul(which) : 0;
        return n >= 1 && n <= docs.size() ? docs[n - 1] : nullptr;
    }
    for (KoApDocument* d : docs) {
        std::wstring title = d->docTitle();
        if (equalsNoCase(title, which) || equalsNoCase(title, which + L".dwg") || equalsNoCase(d->fileName(), which))
            return d;
    }
    return nullptr;
}

Kova::ErrorStatus startSession(bool newDocument)
{
    koedCommandStack();
    koedEditor();
    KoApDocManager* dm = kodocManager();
    if (newDocument && dm->documentCount() == 0)
        return dm->appContextNewDocument(nullptr);
    return Kova::eOk;
}

} // namespace kohost

/*
 * Keeps a document's drawing, names, modified bits, locks and input together. The constructor
 * attaches a watch to the drawing, whose callbacks set bits in m_dbmod; the destructor drops the
 * areas before it deletes the drawing. Lines that queueLines puts in the shared KoApDocState come
 * out again through KoApDocInput::readLine, which tries the injected lines, then the queued ones,
 * then the base source.
 */
#include "ap/KoApDocument.h"

#include "ap/KoApDocState.h"

#include "KoApDrawing.h"
#include "kodb.h"

KORX_DEFINE(KoApDocument, KoRxObject)

// Watches the document's drawing for changes (DBMOD).
struct KoApDbmodWatch : kohost::KoHostArea, KoDbDatabaseReactor {
    KoApDocument* doc = nullptr;
    // doc stays null until the constructor fills it in, and the drawing must still exist here, so
    // the areas have to go before the drawing is deleted.
    ~KoApDbmodWatch() override
    {
        if (doc && doc->m_db)
            doc->m_db->removeReactor(this);
    }
    // Bits are only added: an object change gives 1, and a header variable change after it makes
    // 5.
    void objectAppended(const KoDbDatabase*, const KoDbObject*) override { doc->m_dbmod |= 1; }
    void objectModified(const KoDbDatabase*, const KoDbObject*) override { doc->m_dbmod |= 1; }
    void objectErased(const KoDbDatabase*, const KoDbObject*, bool) override { doc->m_dbmod |= 1; }
    void headerSysVarChanged(const KoDbDatabase*, const wchar_t*, bool success) override
    {
        if (success)
            doc->m_dbmod |= 4;
    }
};

KoApDocument::KoApDocument(KoDbDatabase* db, std::wstring fileName, std::wstring title)
    : m_db(db), m_fileName(std::move(fileName)), m_title(std::move(title)),
      m_state(std::make_unique<kohost::KoApDocState>()),
      m_input(std::make_unique<kohost::KoApDocInput>(*m_state))
{
    if (m_db) {
        KoApDbmodWatch& w = area<KoApDbmodWatch>();
        w.doc = this;
        m_db->addReactor(&w);
    }
}

void KoApDocument::popDbmod()
{
    if (m_dbmodStack.empty())
        return;
    // The saved value replaces the current one, so bits set since are lost: with 0 on the stack
    // and m_dbmod at 5, the result is 0. An empty stack changes nothing.
    m_dbmod = m_dbmodStack.back();
    m_dbmodStack.pop_back();
}

KoApDocument::~KoApDocument()
{
    // Other areas' per-document state may refer to the drawing: it goes first, newest first.
    while (!m_areas.empty())
        m_areas.pop_back();
    kohost::deleteDrawingDatabase(m_db);
}

void KoApDocument::setFileName(const std::wstring& path)
{
    m_fileName = path;
    // Either slash counts, so "a/b\c.dwg" gives the title "c.dwg"; a path ending in a slash gives
    // an empty title.
    size_t slash = path.find_last_of(L"/\\");
    m_title = slash == std::wstring::npos ? path : path.substr(slash + 1);
}

KoAp::DocLockMode KoApDocument::lockMode(bool) const
{
    if (m_state->locks.empty())
        return KoAp::kNotLocked;
    int strongest = 0;
    for (const kohost::KoApLock& l : m_state->locks)
        strongest |= l.mode;
    // The strongest bit wins: exclusive write over write over read.
    for (int bit : {KoAp::kXWrite, KoAp::kWrite, KoAp::kProtectedAutoWrite, KoAp::kAutoWrite, KoAp::kRead})
        if (strongest & bit)
            return static_cast<KoAp::DocLockMode>(bit);
    return KoAp::kNotLocked;
}

bool KoApDocument::isQuiescent() const
{
    return m_state->commands.empty() && m_state->promptDepth == 0 && m_state->lispDepth == 0;
}

kohost::KoEdInputSource& KoApDocument::inputSource() { return *m_input; }

// Only the source behind m_input changes, so references from inputSource() stay good and waiting
// lines are still read first.
void KoApDocument::setInputSource(std::unique_ptr<kohost::KoEdInputSource> src) { m_input->setSource(std::move(src)); }

// The input-point manager supplies the real definition; without it a document has none.
__attribute__((weak)) KoEdInputPointManager* KoApDocument::inputPointManager() { return nullptr; }

namespace kohost {

void queueLines(KoApDocState& state, const std::wstring& text)
{
    // Blank lines are kept as empty answers, but a final newline adds none: "a\r\n\nb\n" queues
    // "a", "" and "b".
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find(L'\n', start);
        std::wstring line = text.substr(start, nl == std::wstring::npos ? std::wstring::npos : nl - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        state.queued.push_back(std::move(line));
        if (nl == std::wstring::npos)
            break;
        start = nl + 1;
    }
}

bool KoApDocInput::queueOpen() const { return m_state.readingQueue; }

bool KoApDocInput::readLine(std::wstring& line)
{
    if (!m_state.injected.empty()) {
        line = std::move(m_state.injected.front());
        m_state.injected.pop_front();
        return true;
    }
    // Each queued line uses up one of queueAnswers; at 0 the rest stay queued and the base source
    // answers.
    if (queueOpen() && m_state.queueAnswers > 0 && !m_state.queued.empty()) {
        line = std::move(m_state.queued.front());
        m_state.queued.pop_front();
        --m_state.queueAnswers;
        return true;
    }
    return base().readLine(line);
}

bool KoApDocInput::interactive() const
{
    // Must match the conditions in readLine, or a waiting line would be taken for one the user
    // types.
    if (!m_state.injected.empty() || (queueOpen() && m_state.queueAnswers > 0 && !m_state.queued.empty()))
        return false;
    return base().interactive();
}

} // namespace kohost

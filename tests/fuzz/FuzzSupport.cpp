/*
 * Gives the fuzz harnesses one host for the process, a scratch folder and a document for each
 * input. startHost comes first and puts the host's home inside the scratch folder; after that an
 * input builds a Drawing, queues its answers through it, and leaves its destructor to close the
 * documents and clear the logs. walkEntities reads through the drawing an input produced and drops
 * the results, as the reading itself is the test. Set-up that fails aborts, so no input runs on a
 * half-started host.
 */
#include "FuzzSupport.h"

#include "KoHost.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "commands/KoHostCommands.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbEntityChain.h"
#include "db/KoDbExtents.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbCurve.h"
#include "ed/KoEditor.h"
#include "gi/KoGiRecorder.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>

// The plots' font library keeps its caches for the process: not a leak of an input. (The host
// library says the same, but a statically linked sanitizer runtime asks only the program.)
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace oxafuzz {

// Defined by the harnesses linked with the module (FuzzModule.cpp).
__attribute__((weak)) bool attachModule(bool attach);

namespace {

struct Scratch {
    std::filesystem::path dir;
    Scratch()
    {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                      : std::filesystem::temp_directory_path();
        // mkdtemp replaces the six X's in place, so it needs a writable string; the name it makes
        // is unique, which keeps fuzzers running side by side out of each other's files.
        std::string templ = (base / "oxafuzz-XXXXXX").string();
        if (!mkdtemp(templ.data()))
            std::abort();
        dir = templ;
    }
    ~Scratch()
    {
        // The error code overload reports a failed removal here instead of throwing out of a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

} // namespace

const std::filesystem::path& scratch()
{
    // Built on the first call and removed when statics are destroyed at exit; abort() skips that,
    // so an aborted run leaves its folder behind.
    static Scratch s;
    return s.dir;
}

std::wstring writeScratch(const std::string& name, std::string_view bytes)
{
    const std::filesystem::path p = scratch() / name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed out.
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.wstring();
}

std::wstring writeScratch(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    return writeScratch(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

std::wstring text(const std::uint8_t* data, std::size_t size)
{
    return kohost::fromUtf8(std::string(reinterpret_cast<const char*>(data), size));
}

std::vector<std::wstring> lines(const std::wstring& text)
{
    // The result has at least one line, even for empty text, so callers may use the first without
    // a check. A final newline adds an empty last line: "a\nb\n" gives "a", "b" and "".
    std::vector<std::wstring> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(L'\n', start);
        out.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return out;
}

namespace {

// A quit asked for by an input is refused, as a drawing with changes may refuse it: the process
// goes on with the next input.
class QuitRefuser : public KoEditorReactor {
public:
    void beginQuit() override { veto(); }
};

} // namespace

void startHost(bool withModule)
{
    const std::filesystem::path home = scratch() / "home";
    std::filesystem::create_directories(home);
    setenv("MORVIK_HOME", home.c_str(), 1);
    kohost::KoHost::reset();
    kohost::setDefaultInput(std::make_unique<kohost::KoEdQueueInput>());
    if (kohost::startSession(false) != Kova::eOk)
        std::abort();
    kohost::registerHostCommands();
    // The editor is given a pointer that must stay valid after this function returns, hence the
    // static storage.
    static QuitRefuser refuser;
    koedEditor()->addReactor(&refuser);
    // attachModule is a weak symbol: its address is null in a harness linked without the module,
    // so it is tested before it is called.
    if (withModule && (!attachModule || !attachModule(true)))
        std::abort();
}

Drawing::Drawing()
{
    KoApDocManager* dm = kodocManager();
    if (dm->appContextNewDocument(nullptr) != Kova::eOk || !curDoc())
        std::abort();
    m_doc = curDoc();
    auto queue = std::make_unique<kohost::KoEdQueueInput>();
    // The pointer is taken before the move, after which the document owns the queue; input() is
    // usable only while the document keeps that source.
    m_input = queue.get();
    m_doc->setInputSource(std::move(queue));
    kohost::clearOutputLog();
    kohost::clearNumberedMessages();
}

// Closes all open documents, not just its own, so two Drawings must not be alive together.
Drawing::~Drawing() { closeDocuments(); }

KoDbDatabase* Drawing::db() const { return m_doc->database(); }

void closeDocuments()
{
    KoApDocManager* dm = kodocManager();
    // The documents are collected first, so that none is closed while the iterator is still
    // stepping through them.
    std::vector<KoApDocument*> docs;
    std::unique_ptr<KoApDocumentIterator> it(dm->newKoApDocumentIterator());
    for (; !it->done(); it->step())
        docs.push_back(it->document());
    for (KoApDocument* d : docs)
        dm->closeDocument(d);
    kohost::clearOutputLog();
    kohost::clearNumberedMessages();
}

namespace {

// What a command asks of a curve: its length, a point halfway along, a closest point.
void askCurve(const KoDbEntity* entity)
{
    const KoDbCurve* curve = KoDbCurve::cast(entity);
    if (!curve)
        return;
    double start = 0, end = 0, length = 0, param = 0;
    if (curve->getStartParam(start) != Kova::eOk || curve->getEndParam(end) != Kova::eOk)
        return;
    KoGePoint3d p;
    curve->getDistAtParam(end, length);
    if (curve->getPointAtDist(length / 2, p) == Kova::eOk)
        curve->getParamAtPoint(p, param);
    curve->getClosestPointTo(KoGePoint3d(1, 2, 0), p);
}

} // namespace

void walkEntities(KoDbDatabase* db)
{
    KoDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KoDb::kForRead) != Kova::eOk)
        return;
    // Only ids are kept, so the table can be closed before a block or an entity is opened.
    std::vector<KoDbObjectId> blocks;
    KoDbBlockTableIterator* it = nullptr;
    table->newIterator(it);
    for (; it && !it->done(); it->step()) {
        KoDbObjectId id;
        if (it->getRecordId(id) == Kova::eOk)
            blocks.push_back(id);
    }
    delete it;
    table->close();

    kohost::KoGiRecorder recorder(kKoGiStandardDisplay, db);
    for (const KoDbObjectId& blockId : blocks) {
        std::vector<KoDbObjectId> ids;
        {
            // The block is closed at the end of this scope, before its entities are opened from
            // the copied ids.
            KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForRead);
            if (block.openStatus() != Kova::eOk)
                continue;
            KoDbBlockTableRecordIterator* e = nullptr;
            block->newIterator(e);
            for (; e && !e->done(); e->step()) {
                KoDbObjectId id;
                if (e->getEntityId(id) == Kova::eOk)
                    ids.push_back(id);
            }
            delete e;
        }
        // Null for the first entity of a block, which therefore has no partner to cross. Entities
        // A, B and C give the pairs A-B and B-C; if B does not open, previous stays at A and C is
        // paired with A.
        KoDbObjectId previous;
        for (const KoDbObjectId& id : ids) {
            KoDbObjectPointer<KoDbEntity> entity(id, KoDb::kForRead);
            if (entity.openStatus() != Kova::eOk)
                continue;
            KoDbExtents ext;
            entity->getGeomExtents(ext);
            recorder.draw(entity.object());
            recorder.clear();
            askCurve(entity.object());
            // Crossings with the entity before it, and the data list a script would get.
            KoDbObjectPointer<KoDbEntity> other(previous, KoDb::kForRead);
            KoGePoint3dArray points;
            if (other.openStatus() == Kova::eOk)
                entity->intersectWith(other.object(), KoDb::kOnBothOperands, points);
            previous = id;
            kohost::KoDbResbufDxfFiler data(db);
            entity->dxfOutFields(&data);
            // release() hands the filer's list over to the caller, which has to free it.
            koutRelRb(data.release());
        }
    }
}

} // namespace oxafuzz

/*
 * Runs the XREF command: asks for an option and passes it to attach, to repath or, through
 * forBlocks, to the loop in eachNamed. The work on a reference runs between activity notices to
 * the editor reactors: a start, a start and end around each item, then an end, or an abort in
 * place of the rest. Questions come before the start notice, so a cancelled prompt tells the
 * reactors nothing. A KoNoticeOnExit guard made after the start notice holds an abort, and it is
 * settled before the final notice is sent by hand.
 */
#include "KoCmdXref.h"

#include "KoCmdSupport.h"
#include "KoHost.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXref.h"
#include "ed/KoEdIo.h"
#include "ed/KoEdXref.h"
#include "ed/KoEditor.h"
#include "ed/KoutWcMatch.h"
#include "win/KoWinFile.h"

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace kohost {

namespace {

// Subcommand activities as the reactors hear them.
enum Activity { kStart = 0, kStartItem = 2, kEndItem = 3, kEnd = 4, kAbort = 6 };

using BlockEvent = void (KoEditorReactor::*)(KoDbDatabase*, int, KoDbObjectId);
using PathEvent = void (KoEditorReactor::*)(KoDbDatabase*, int, const wchar_t*);

// The event is a pointer to a reactor method, so this one helper serves the reload, unload, detach
// and bind notices.
void fireBlock(BlockEvent ev, KoDbDatabase* db, int activity, const KoDbObjectId& id)
{
    fireEditor([&](KoEditorReactor* r) { (r->*ev)(db, activity, id); });
}

// The counterpart for attach and overlay, whose notices carry the file path because no block id
// exists when they start.
void firePath(PathEvent ev, KoDbDatabase* db, int activity, const wchar_t* path)
{
    fireEditor([&](KoEditorReactor* r) { (r->*ev)(db, activity, path); });
}

// The reference blocks whose names match the pattern (wildcards, letters in either case).
std::vector<KoDbObjectId> matchingXrefs(KoDbDatabase* db, const std::wstring& pattern)
{
    std::vector<KoDbObjectId> ids;
    KoDbObjectPointer<KoDbBlockTable> bt(db->blockTableId(), KoDb::kForRead);
    // A block table that does not open gives an empty list, which the callers report as no match.
    if (bt.openStatus() != Kova::eOk)
        return ids;
    // The ids are gathered in full before the caller acts on them, so detaching or binding does
    // not change the table during this walk, and the table pointer is out of scope by then.
    for (const KoDbObjectId& id : bt->recordIds()) {
        if (id.isErased())
            continue;
        KoDbObjectPointer<KoDbBlockTableRecord> btr(id, KoDb::kForRead);
        if (btr.openStatus() == Kova::eOk && btr->isFromExternalReference() &&
            koutWcMatchEx(btr->name().c_str(), pattern.c_str(), true) == KoRes::kNorm)
            ids.push_back(id);
    }
    return ids;
}

void attach(KoDbDatabase* db, bool overlay)
{
    std::wstring path;
    if (askText(L"\nEnter the name of the file to attach: ", path) != KoAsk::kValue)
        return;
    // The default name is the file name without folder and extension: "plans/floor.dwg" offers
    // "floor".
    const std::wstring stem = std::filesystem::path(nativePathUtf8(path.c_str())).stem().wstring();
    std::wstring name;
    const KoAsk a = askText(L"\nEnter the reference name <" + stem + L">: ", name, false);
    if (a == KoAsk::kStop)
        return;
    if (a == KoAsk::kNone)
        name = stem;
    KoGePoint3d at;
    // Only kStop leaves here; with any other answer the command goes on with the point as it
    // stands in "at".
    if (askPoint(L"\nSpecify insertion point: ", at) == KoAsk::kStop)
        return;
    // Both events have the same signature, so the choice is made once and the notices below are
    // shared.
    const PathEvent ev =
        overlay ? &KoEditorReactor::xrefSubcommandOverlayItem : &KoEditorReactor::xrefSubcommandAttachItem;
    firePath(ev, db, kStart, path.c_str());
    kohost::KoNoticeOnExit unsettled([&] { firePath(ev, db, kAbort, path.c_str()); });
    firePath(ev, db, kStartItem, path.c_str());
    KoDbObjectId blockId;
    Kova::ErrorStatus es = koedXrefAttach(path.c_str(), name.c_str(), &blockId, nullptr, at, db);
    // The overlay mark depends on a block having been made, not on es. It has to be set here
    // because the attach call is not told which kind is wanted.
    if (!blockId.isNull() && overlay) {
        KoDbObjectPointer<KoDbBlockTableRecord> btr(blockId, KoDb::kForWrite);
        if (btr.openStatus() == Kova::eOk)
            btr->setIsFromOverlayReference(true);
    }
    // Settled before either outcome, so the guard does not add an abort to the notices sent below.
    unsettled.settled();
    if (es != Kova::eOk) {
        firePath(ev, db, kAbort, path.c_str());
        reportFailure(L"Reference \"" + name + L"\" not attached", es);
        return;
    }
    firePath(ev, db, kEndItem, path.c_str());
    firePath(ev, db, kEnd, path.c_str());
}

// Runs op on each named reference, bracketed by the subcommand's activities; a failing item
// aborts the subcommand.
void eachNamed(KoDbDatabase* db, const wchar_t* what, const std::function<Kova::ErrorStatus(const KoDbObjectId&)>& op,
               const std::function<void(int, const KoDbObjectId&)>& fire)
{
    std::wstring pattern;
    if (askText(std::wstring(L"\nEnter reference name(s) to ") + what + L": ", pattern, false) != KoAsk::kValue)
        return;
    const std::vector<KoDbObjectId> ids = matchingXrefs(db, pattern);
    // Leaving before kStart means the reactors hear nothing of a pattern without a match.
    if (ids.empty()) {
        hostWrite(L"\nNo matching reference found.\n");
        return;
    }
    // The start names the first match and the end the last. With matches A, B and C where B fails,
    // the reactors hear start A, start and end of item A, start of item B, abort B; C is not
    // touched and A stays changed.
    fire(kStart, ids.front());
    // The guard's lambda reads this by reference, so its abort names the item being worked on at
    // that moment.
    KoDbObjectId current = ids.front();
    kohost::KoNoticeOnExit unsettled([&] { fire(kAbort, current); });
    for (const KoDbObjectId& id : ids) {
        current = id;
        fire(kStartItem, id);
        // The test relies on eOk being zero: any other status enters the branch.
        if (Kova::ErrorStatus es = op(id)) {
            unsettled.settled();
            fire(kAbort, id);
            reportFailure(std::wstring(L"Could not ") + what, es);
            return;
        }
        fire(kEndItem, id);
    }
    unsettled.settled();
    fire(kEnd, ids.back());
}

// Binds the event and the database into the two-argument notice that eachNamed calls.
void forBlocks(KoDbDatabase* db, const wchar_t* what, BlockEvent ev,
               const std::function<Kova::ErrorStatus(const KoDbObjectId&)>& op)
{
    eachNamed(db, what, op, [&](int activity, const KoDbObjectId& id) { fireBlock(ev, db, activity, id); });
}

void repath(KoDbDatabase* db)
{
    std::wstring pattern, newPath;
    if (askText(L"\nEdit path for which reference: ", pattern, false) != KoAsk::kValue)
        return;
    // Matched before the new path is asked for, so nobody types a path for a pattern that finds
    // nothing.
    const std::vector<KoDbObjectId> ids = matchingXrefs(db, pattern);
    if (ids.empty()) {
        hostWrite(L"\nNo matching reference found.\n");
        return;
    }
    if (askText(L"\nEnter new path: ", newPath) != KoAsk::kValue)
        return;
    // This event takes the new path and no database, so it does not fit BlockEvent or forBlocks,
    // and the loop is written out here. The same path goes to every match.
    auto path = [&](int activity, const KoDbObjectId& id) {
        fireEditor([&](KoEditorReactor* r) { r->xrefSubcommandPathItem(activity, id, newPath.c_str()); });
    };
    path(kStart, ids.front());
    KoDbObjectId current = ids.front();
    kohost::KoNoticeOnExit unsettled([&] { path(kAbort, current); });
    for (const KoDbObjectId& id : ids) {
        current = id;
        path(kStartItem, id);
        // The new path loads the drawing again: that is reported as a reload of the item.
        fireBlock(&KoEditorReactor::xrefSubcommandReloadItem, db, kStartItem, id);
        if (Kova::ErrorStatus es = kodbSetXrefPath(db, id, newPath.c_str())) {
            unsettled.settled();
            path(kAbort, id);
            reportFailure(L"Could not load the reference from the new path", es);
            return;
        }
        fireBlock(&KoEditorReactor::xrefSubcommandReloadItem, db, kEndItem, id);
        path(kEndItem, id);
    }
    unsettled.settled();
    path(kEnd, ids.back());
}

} // namespace

void cmdXref()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    std::wstring option;
    const KoAsk a = askKeyword(L"\nEnter an option [Bind/Detach/Path/Unload/Reload/Overlay/Attach] <Attach>: ",
                               L"Bind Detach Path Unload Reload Overlay Attach", option);
    if (a == KoAsk::kStop)
        return;
    // Enter alone gives kNone and means Attach, the default shown in the prompt.
    if (a == KoAsk::kNone || option == L"Attach")
        attach(db, false);
    else if (option == L"Overlay")
        attach(db, true);
    else if (option == L"Reload")
        forBlocks(db, L"reload", &KoEditorReactor::xrefSubcommandReloadItem,
                  [db](const KoDbObjectId& id) { return kodbReloadXref(db, id); });
    else if (option == L"Unload")
        forBlocks(db, L"unload", &KoEditorReactor::xrefSubcommandUnloadItem,
                  [db](const KoDbObjectId& id) { return kodbUnloadXref(db, id); });
    else if (option == L"Detach")
        forBlocks(db, L"detach", &KoEditorReactor::xrefSubcommandDetachItem,
                  [db](const KoDbObjectId& id) { return kodbDetachXref(db, id); });
    else if (option == L"Bind")
        forBlocks(db, L"bind", &KoEditorReactor::xrefSubcommandBindItem, [db](const KoDbObjectId& id) {
            KoDbObjectPointer<KoDbBlockTableRecord> btr(id, KoDb::kForRead);
            if (btr.openStatus() != Kova::eOk)
                return btr.openStatus();
            // The bind call wants a name instead of an id. The name is copied so that it outlives
            // the record, which is closed before the bind starts.
            const std::wstring name = btr->name();
            btr.close();
            return kodbBindXref(db, name.c_str(), false);
        });
    else if (option == L"Path")
        repath(db);
}

} // namespace kohost

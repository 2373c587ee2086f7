// Documents of drawings, command strings for the command line, temporary polylines and long
// transactions.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCString.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeArrays.h"
#include "win/KoWinTypes.h"

class KoApDocument;
class KoDbDatabase;

namespace Oxau {

enum ExternalCursorType : int {
    kCursorNone = 0,
    kCursorDrag,
    kCursorCopy,
    kCursorForbidden,
};

// The open document of a drawing; null for a null drawing or one without a document.
OXACORE_EXPORT KoApDocument* getDocument(const KoDbDatabase* db);
// The open document of a file: of several open on that path, the first that is not a
// read-only second opening, else the last of them.
OXACORE_EXPORT KoApDocument* getDocument(const OxaRmCString& fileName);
OXACORE_EXPORT void getAllDocuments(KoGeVoidPointerArray& docs);
// The document of the file when it is open (db is then its drawing); otherwise the drawing is
// read into a new database without a document that db hands to the caller, and the result is
// null. On a failed read db is null.
OXACORE_EXPORT KoApDocument* getDocumentOrDb(const OxaRmCString& fileName, KoDbDatabase*& db, bool promote,
                                             int shareMode, bool closeInput);

OXACORE_EXPORT bool getCommandForDocument(KoApDocument* doc, OxaRmCString& commands);
OXACORE_EXPORT bool isRepeatedCommand(KoApDocument* doc);
// Runs the text as a command nested in the current one.
OXACORE_EXPORT void sendCommand(const wchar_t* text);
// Cancels what the document runs, then queues the text as a command line.
OXACORE_EXPORT bool executeCommand(const wchar_t* text, KoApDocument* doc = nullptr);
OXACORE_EXPORT bool executeMenuCommand(const wchar_t* text, KoApDocument* doc = nullptr);
// Queues the text for the current document, to run after the current command.
OXACORE_EXPORT void stuffKovaCmdLine(const OxaRmCString& text, bool wrapUpInactiveDoc = false,
                                     bool echo = true);
OXACORE_EXPORT void clearKovaCmdLine(bool flag = false);
// False when the document runs nothing and nothing waits for it.
OXACORE_EXPORT bool cancelActiveCommand(KoApDocument* doc = nullptr);
OXACORE_EXPORT void debugPause(const wchar_t* prompt = nullptr);

OXACORE_EXPORT void grdrawPline(const KoGePoint3dArray& points, bool closed, bool highlightColor);
OXACORE_EXPORT bool fullWindowDrag();
// A layout of the drawing is where the user works: its TILEMODE is off and the editor's current
// viewport is the drawing's paper-space viewport (never so for a reference's drawing, which has
// no editor). With warn the user is told (11831) that this cannot be done there.
OXACORE_EXPORT bool isPaperSpace(KoDbDatabase* db, bool warn);
OXACORE_EXPORT HCURSOR getExternalCursor(ExternalCursorType type);

// Checks the objects out into model space of the working database; 3 for no objects, 124
// without a working drawing.
OXACORE_EXPORT Kova::ErrorStatus startLongTransaction(const KoDbObjectIdArray& ids, KoDbObjectId& transactionId);
// Checks the transaction back in; 3 for the null id.
OXACORE_EXPORT Kova::ErrorStatus endLongTransaction(const KoDbObjectId& transactionId);

} // namespace Oxau

// Makes a drawing's document the host's current one for a scope, without activating it (nothing
// for a drawing without a document or one whose document is current). The document current before
// is made current again by restore(), which passes a reactor's throw on, or on any other way out.
class OxaCurrentDocumentScope {
public:
    explicit OxaCurrentDocumentScope(const KoDbDatabase* db);
    ~OxaCurrentDocumentScope();
    OxaCurrentDocumentScope(const OxaCurrentDocumentScope&) = delete;
    OxaCurrentDocumentScope& operator=(const OxaCurrentDocumentScope&) = delete;
    void restore();

private:
    void restoreQuietly() noexcept;

    KoApDocument* m_previous = nullptr;
};

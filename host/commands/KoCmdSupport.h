// What the host's commands share: asking with the host's requests, the current drawing.
#pragma once

#include "KoResbuf.h"
#include "KoStatus.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeExtents3d.h"
#include "ge/KoGePoint3d.h"

#include <string>
#include <vector>

class KoDbDatabase;
class KoDbEntity;

namespace kohost {

class KoGiViewFrame;

// The status of a request: go on, the user gave nothing (Enter), or stop the command.
enum class KoAsk { kValue, kNone, kStop };

KoAsk askResult(int rc);
// Typed points are in the current UCS; the drawing keeps world coordinates.
void toUcs(const KoGePoint3d& world, kods_point out);
KoGePoint3d fromUcs(const kods_point user);
// Asks for text (blanks allowed when spaces); kNone for an empty reply.
KoAsk askText(const std::wstring& prompt, std::wstring& out, bool spaces = true);
// A point in world coordinates (typed in the current UCS), from `base` for relative input.
KoAsk askPoint(const std::wstring& prompt, KoGePoint3d& out, const KoGePoint3d* base = nullptr);
// A distance (a number, or a second point from base); `def` answers an empty reply when given.
KoAsk askDistance(const std::wstring& prompt, double& out, const KoGePoint3d* base, int initBits,
                  const double* def = nullptr);
// A keyword from `keywords` (the request's keyword list); global keyword in `out`.
KoAsk askKeyword(const std::wstring& prompt, const std::wstring& keywords, std::wstring& out);

// The ids of a selection set's objects, in its order; the set is freed.
std::vector<KoDbObjectId> takeSelectionIds(kods_name ss);

// The current document's drawing, or null with a message.
KoDbDatabase* currentDrawing();

// The block new objects go into: the current space, or the model when a layout's
// floating viewport is current.
KoDbObjectId drawingSpaceId(KoDbDatabase* db);
// Adds the entity to the current space with the drawing's current layer, colour and
// linetype. The entity is the drawing's then; on failure it is deleted. Null on failure.
KoDbObjectId appendToCurrentSpace(KoDbEntity* ent);
Kova::ErrorStatus eraseObject(KoDbObjectId id);

// What `space` shows in `view` (viewport `vpNumber`): visible objects on layers that are on and
// thawed, measured as drawn; invalid extents when nothing shows.
KoGeExtents3d shownExtents(KoDbDatabase* db, KoDbObjectId space, const KoGiViewFrame& view, int vpNumber);
// The box of ext's corners as seen in view: its centre (world), its width and its height.
void seenBox(const KoGeExtents3d& ext, const KoGiViewFrame& view, KoGePoint3d& centre, double& w, double& h);

// Prints the drawing's layout names: "Layouts: "Model" "Layout1" ...".
void writeLayoutNames(KoDbDatabase* db);

// The file an output command writes for a typed name: a folder (a name ending in a separator)
// gets the file name of `fallback`; a name without an extension gets `extension` (".dwg").
std::wstring outputFilePath(const std::wstring& typed, const std::wstring& fallback, const wchar_t* extension);

// Prints "<what>: <reason>" for a failed status.
void reportFailure(const std::wstring& what, Kova::ErrorStatus es);

// Numbers as the host prints them (the drawing's units).
std::wstring lengthText(double v);
std::wstring angleText(double radians);

} // namespace kohost

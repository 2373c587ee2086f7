// Picks and selections from the command line: single and nested picks, selection sets by
// mode, and the pick-first set of a document. What an interactive selection reads, one
// line at a time (points in the current UCS):
//   x,y[,z]             picks the topmost object within the pick box (PICKBOX pixels)
//   #HANDLE             picks the object with that handle
//   ALL  L  P           every selectable object of the current space, the last one, the
//                       previous selection
//   W x1,y1 x2,y2       objects inside the window; C: inside or crossing it
//   R  A                remove mode, add mode
//   ~move x,y           moves the cursor (monitors and rollover filters see it)
//   empty line          ends the selection; ^C or the end of input cancels it
// Keywords of the keyword callback (":K") and other text for the other-input callback
// (":?") go to the callbacks; anything else is refused and asked again.
#pragma once

#include "KoResbuf.h"
#include "ed/jig/KoEdView.h"
#include "ed/select/KoDbFullSubentPath.h"
#include "ed/select/KoEdSelectionSet.h"

#include <cstdint>
#include <vector>

// Picks one object: a point picks the topmost object whose graphics come within the pick
// box, "#HANDLE" picks by handle. 5100 with the name and the pick point (user
// coordinates); -5001 with ERRNO 52 for an empty answer, 7 for a pick that found
// nothing; -5002 cancel; -5005 a keyword of koedInitGet (read it with koedGetInput);
// 5027 modeless.
int koedEntSel(const wchar_t* prompt, kods_name ename, kods_point point);
// As koedEntSel, looking into block references: the innermost object, the transform from
// its block to the world, and the containers (5006 entries, innermost first; null for a
// top-level object). With pickFlag the point given is picked without asking.
int koedNEntSelPEx(const wchar_t* prompt, kods_name ename, kods_point point, int pickFlag, kods_matrix xform,
                   resbuf** containers, unsigned int transSpaceFlag, std::int64_t* gsMarker);
int koedNEntSelP(const wchar_t* prompt, kods_name ename, kods_point point, int pickFlag, kods_matrix xform,
                 resbuf** containers);

// A selection set by mode (see KoEdSSMode.h). pt1 and pt2: user points (const double*)
// for "_W", "_C", "_B" and a point pick; a resbuf list of points for "_WP", "_CP", "_F";
// with ":$" pt1 is an array of two prompts (select, remove), and with ":K" pt2 is the
// keyword string. 5100 with a new set; -5001 when nothing was selected or the mode or the
// filter is malformed; -5002 cancel; 5027 modeless.
int koedSSGet(const wchar_t* mode, const void* pt1, const void* pt2, const resbuf* filter, kods_name ss);

// The pick-first set of the current document. A null or empty set empties it. The editor
// reactors hear pickfirstModified when it changes.
int koedSSSetFirst(const kods_name pset, const kods_name unused);
// A new set (5007 entry) holding the pick-first set, or null when it is empty; the grip
// set is the same set.
int koedSSGetFirst(resbuf** gset, resbuf** pset);
// The objects of the current document's last finished selection (what "P" reselects), erased
// ones included: while a command erases its selection this is still the whole of it.
Kova::ErrorStatus koedGetCurrentSelectionSet(KoDbObjectIdArray& ids);
// Whether the pick-first set outlives a command that takes it (the host's default); when
// off, a command's selection that takes the pick-first set empties it.
bool koedGetKeepPickfirstSelectionSet();
void koedSetKeepPickfirstSelectionSet(bool keep);

namespace kohost {
// A pick typed at Command: (a point, "#HANDLE", or "W"/"C" with two corners) adds what it finds
// to the pick-first set; false when the text is no pick.
bool pickAtCommandPrompt(const std::wstring& text);
// What selection filters highlighted during the last koedSSGet, in order.
const std::vector<KoDbFullSubentPath>& selectionHighlights();
// What the rollover highlights after the last cursor move of a pick or selection, the
// rollover filters applied: the path to the object under the cursor, or an empty path.
const KoDbFullSubentPath& rolloverHighlight();
} // namespace kohost

// Selection sets: named lists of entity names with how each member was selected.
// Names are kods_name pairs; a freed or unknown set answers -5001.
#pragma once

#include "KoResbuf.h"

#include <array>
#include <cstdint>
#include <vector>

typedef resbuf* (*KoEdSSCallback)(const wchar_t* input);

// ename null: a new empty set (sname ignored). sname null: a new set holding ename.
// Both: ename is added to sname (once), and result names sname.
int koedSSAdd(const kods_name ename, const kods_name sname, kods_name result);
int koedSSDel(const kods_name ename, const kods_name sname);
int koedSSFree(const kods_name sname);
int koedSSLength(const kods_name sname, std::int32_t* len);
int koedSSMemb(const kods_name ename, const kods_name sname);
int koedSSName(const kods_name sname, std::int32_t index, kods_name ename);
// The description list of member index (of every member, one after the other, for -1):
//   (5016) (5003 method) (5006 name) (5010 marker) [point description] (5017)
// method 0 non-specific (all, last, previous, by handle), 1 pick, 2 window, 3 crossing,
// 4 fence or polygon; a pick carries its point description
//   (5016) (5003 0) (5009 point) (5009 view direction) (5017)
// A nested pick names the innermost object picked in place of the member, and lists its
// containers (5006 ...) innermost first, the member last, before the closing entry.
int koedSSNameX(resbuf** rbpp, const kods_name sname, std::int32_t index);
// flags select nothing more: the list is the same as koedSSNameX's.
int koedSSNameXEx(resbuf** rbpp, const kods_name sname, std::int32_t index, unsigned int flags);

// Callbacks a selection hands keywords (":K") and other input (":?") to. A callback that
// returns the one-element list (5003 -1) ends the selection; entity names (5006) or a set
// (5007) in the list it returns are added; null lets the selection go on.
int koedSSSetKwordCallbackPtr(KoEdSSCallback cb);
int koedSSGetKwordCallbackPtr(KoEdSSCallback* cb);
int koedSSSetOtherCallbackPtr(KoEdSSCallback cb);
int koedSSGetOtherCallbackPtr(KoEdSSCallback* cb);

namespace kohost {

// How a member came into a set (the method of its description list).
struct KoEdSelPick {
    int method = 0;
    std::int32_t marker = 0;
    double point[3] = {0, 0, 0};
    double direction[3] = {0, 0, 1};
    // A nested pick: the innermost object picked, and its containers innermost first.
    std::array<std::int64_t, 2> picked = {0, 0};
    std::vector<std::array<std::int64_t, 2>> containers;
};

// The host side of selection sets, for the selection engine.
bool ssValid(const kods_name sname);
// A new set; its name goes to sname.
void ssCreate(kods_name sname);
// Adds when not yet a member; false for an unknown set.
bool ssAppend(const kods_name sname, const kods_name ename, const KoEdSelPick& pick);
bool ssRemove(const kods_name sname, const kods_name ename);
std::int32_t ssCount(const kods_name sname);
bool ssContains(const kods_name sname, const kods_name ename);

} // namespace kohost

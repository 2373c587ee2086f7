/*
 * Keeps the host's selection sets, each an ordered list of entity names without duplicates,
 * reached through a two-word name made of an id and a tag. The koed entry points check their
 * arguments, go through findSet or the ss functions, and turn the outcome into a KoRes code. All
 * sets and both callbacks live in one host area, so every call sees the same state. A set name
 * resolves from ssCreate until koedSSFree erases the set; after that each lookup on it fails.
 */
#include "ed/select/KoEdSelectionSet.h"

#include "KoHost.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace kohost {

namespace {

// Set names carry this tag in their second word, so that an entity name is never
// taken for a set.
constexpr std::int64_t kSetTag = 0x5353;

// The standard library has no hash for std::pair, so the index map needs this one. The factor 31
// makes the order of the words count: where std::hash returns the number itself, {1, 2} gives 33
// and {2, 1} gives 63.
struct NameHash {
    size_t operator()(const std::pair<std::int64_t, std::int64_t>& k) const
    {
        return std::hash<std::int64_t>()(k.first) * 31 + std::hash<std::int64_t>()(k.second);
    }
};

struct Member {
    std::pair<std::int64_t, std::int64_t> name;
    KoEdSelPick pick;
};

// The vector keeps the order of adding, and index maps each name to its position in that vector.
// The two must change together: a stale position would make ssRemove erase the wrong member.
struct Set {
    std::vector<Member> members;
    std::unordered_map<std::pair<std::int64_t, std::int64_t>, size_t, NameHash> index;
};

struct SelectionSetArea : KoHostArea {
    std::unordered_map<std::int64_t, Set> sets;
    // Only ever counts up, so the id of a freed set is not handed out again and an old name cannot
    // reach a newer set.
    std::int64_t next = 1;
    KoEdSSCallback keywordCb = nullptr;
    KoEdSSCallback otherCb = nullptr;
};

SelectionSetArea& area()
{
    return KoHost::instance().area<SelectionSetArea>();
}

// Returns null for a null name, a wrong tag or an id that is not in the map. The pointer stays
// good while other sets are added, because unordered_map does not move its elements, but it dies
// when this set is erased.
Set* findSet(const kods_name s)
{
    if (!s || s[1] != kSetTag)
        return nullptr;
    auto it = area().sets.find(s[0]);
    return it == area().sets.end() ? nullptr : &it->second;
}

std::pair<std::int64_t, std::int64_t> key(const kods_name e)
{
    return {e[0], e[1]};
}

// Both words must be zero for a null name; {0, 5} counts as a real one.
bool isNull(const kods_name e)
{
    return !e || (e[0] == 0 && e[1] == 0);
}

// Moves the caller's tail to the new node, so successive calls build the chain in order. The tail
// must already point at a node.
resbuf* append(resbuf*& tail, int type)
{
    resbuf* rb = koutNewRb(type);
    tail->rbnext = rb;
    tail = rb;
    return rb;
}

// One member's description list, appended after tail.
void describe(const Member& m, resbuf*& tail)
{
    // With method 5, marker 0, no nested pick and no containers the chain is: list begin, 5, the
    // member's name, 0, list end. The begin and end nodes must balance, since koedSSNameX puts
    // several such lists one after another.
    append(tail, KoRt::kListBegin);
    append(tail, KoRt::kShort)->resval.rint = static_cast<short>(m.pick.method);
    resbuf* n = append(tail, KoRt::kEName);
    // When an entity inside the member was picked, its name is reported in place of the member's
    // own; the containers then follow near the end of the list.
    bool nested = m.pick.picked[0] != 0 || m.pick.picked[1] != 0;
    n->resval.rlname[0] = nested ? m.pick.picked[0] : m.name.first;
    n->resval.rlname[1] = nested ? m.pick.picked[1] : m.name.second;
    append(tail, KoRt::kLong)->resval.rlong = m.pick.marker;
    // Only method 1 carries a pick point and direction, wrapped in an inner list that opens with a
    // 0.
    if (m.pick.method == 1) {
        append(tail, KoRt::kListBegin);
        append(tail, KoRt::kShort)->resval.rint = 0;
        resbuf* p = append(tail, KoRt::kPoint3d);
        for (int i = 0; i < 3; ++i)
            p->resval.rpoint[i] = m.pick.point[i];
        resbuf* d = append(tail, KoRt::kPoint3d);
        for (int i = 0; i < 3; ++i)
            d->resval.rpoint[i] = m.pick.direction[i];
        append(tail, KoRt::kListEnd);
    }
    for (const auto& c : m.pick.containers) {
        resbuf* r = append(tail, KoRt::kEName);
        r->resval.rlname[0] = c[0];
        r->resval.rlname[1] = c[1];
    }
    append(tail, KoRt::kListEnd);
}

} // namespace

bool ssValid(const kods_name sname)
{
    return findSet(sname) != nullptr;
}

void ssCreate(kods_name sname)
{
    SelectionSetArea& a = area();
    std::int64_t id = a.next++;
    // Indexing the map inserts an empty Set under the id; without this line the new name would not
    // resolve.
    a.sets[id];
    sname[0] = id;
    sname[1] = kSetTag;
}

bool ssAppend(const kods_name sname, const kods_name ename, const KoEdSelPick& pick)
{
    Set* s = findSet(sname);
    if (!s || isNull(ename))
        return false;
    // The size is read before the push, so it is the position the new member is about to take. For
    // a name already present emplace changes nothing: the first pick is kept and the call still
    // returns true.
    if (s->index.emplace(key(ename), s->members.size()).second)
        s->members.push_back({key(ename), pick});
    return true;
}

bool ssRemove(const kods_name sname, const kods_name ename)
{
    Set* s = findSet(sname);
    if (!s || isNull(ename))
        return false;
    auto it = s->index.find(key(ename));
    if (it == s->index.end())
        return false;
    // The position is copied out first because erasing the entry invalidates the iterator.
    size_t at = it->second;
    s->index.erase(it);
    s->members.erase(s->members.begin() + static_cast<std::ptrdiff_t>(at));
    // Members after the gap have moved down by one, so their positions are rewritten. Removing A
    // from A, B, C leaves B at 0 and C at 1.
    for (size_t i = at; i < s->members.size(); ++i)
        s->index[s->members[i].name] = i;
    return true;
}

// An unknown set counts as 0, just like an empty one; koedSSLength tells the two apart.
std::int32_t ssCount(const kods_name sname)
{
    Set* s = findSet(sname);
    return s ? static_cast<std::int32_t>(s->members.size()) : 0;
}

bool ssContains(const kods_name sname, const kods_name ename)
{
    Set* s = findSet(sname);
    return s && !isNull(ename) && s->index.count(key(ename)) != 0;
}

} // namespace kohost

using namespace kohost;

int koedSSAdd(const kods_name ename, const kods_name sname, kods_name result)
{
    if (!result)
        return KoRes::kError;
    // A null entity asks for a new empty set, whatever sname holds.
    if (isNull(ename)) {
        ssCreate(result);
        return KoRes::kNorm;
    }
    // With an entity but no set, a new set is made to hold that entity.
    if (!sname || isNull(sname)) {
        kods_name fresh;
        ssCreate(fresh);
        ssAppend(fresh, ename, KoEdSelPick{});
        result[0] = fresh[0];
        result[1] = fresh[1];
        return KoRes::kNorm;
    }
    // A name that is not null but matches no set is an error here and does not create one. The
    // result is written only on success.
    if (!ssAppend(sname, ename, KoEdSelPick{}))
        return KoRes::kError;
    result[0] = sname[0];
    result[1] = sname[1];
    return KoRes::kNorm;
}

int koedSSDel(const kods_name ename, const kods_name sname)
{
    return ssRemove(sname, ename) ? KoRes::kNorm : KoRes::kError;
}

int koedSSFree(const kods_name sname)
{
    if (!findSet(sname))
        return KoRes::kError;
    area().sets.erase(sname[0]);
    return KoRes::kNorm;
}

int koedSSLength(const kods_name sname, std::int32_t* len)
{
    Set* s = findSet(sname);
    if (!s || !len)
        return KoRes::kError;
    *len = static_cast<std::int32_t>(s->members.size());
    return KoRes::kNorm;
}

int koedSSMemb(const kods_name ename, const kods_name sname)
{
    return ssContains(sname, ename) ? KoRes::kNorm : KoRes::kError;
}

// Positions start at 0 and follow the order of adding. A deletion shifts the later members down,
// so a loop that deletes as it goes should run from the last index to the first.
int koedSSName(const kods_name sname, std::int32_t index, kods_name ename)
{
    Set* s = findSet(sname);
    if (!s || !ename || index < 0 || static_cast<size_t>(index) >= s->members.size())
        return KoRes::kError;
    ename[0] = s->members[static_cast<size_t>(index)].name.first;
    ename[1] = s->members[static_cast<size_t>(index)].name.second;
    return KoRes::kNorm;
}

// Index -1 describes all members in order, and any other index just that one. The output is
// cleared before the checks, so it is null on every error past the first, including -1 on an empty
// set.
int koedSSNameX(resbuf** rbpp, const kods_name sname, std::int32_t index)
{
    if (!rbpp)
        return KoRes::kError;
    *rbpp = nullptr;
    Set* s = findSet(sname);
    if (!s || index < -1 || (index >= 0 && static_cast<size_t>(index) >= s->members.size()) ||
        (index == -1 && s->members.empty()))
        return KoRes::kError;
    // A node on the stack serves as the starting tail, which spares describe a special case for
    // the first node. Only what follows it is handed out.
    resbuf head{};
    resbuf* tail = &head;
    if (index >= 0)
        describe(s->members[static_cast<size_t>(index)], tail);
    else
        for (const Member& m : s->members)
            describe(m, tail);
    *rbpp = head.rbnext;
    return KoRes::kNorm;
}

int koedSSNameXEx(resbuf** rbpp, const kods_name sname, std::int32_t index, unsigned int)
{
    return koedSSNameX(rbpp, sname, index);
}

// Null is accepted and clears the callback; the getter then reports null with a normal result.
int koedSSSetKwordCallbackPtr(KoEdSSCallback cb)
{
    area().keywordCb = cb;
    return KoRes::kNorm;
}

int koedSSGetKwordCallbackPtr(KoEdSSCallback* cb)
{
    if (!cb)
        return KoRes::kError;
    *cb = area().keywordCb;
    return KoRes::kNorm;
}

int koedSSSetOtherCallbackPtr(KoEdSSCallback cb)
{
    area().otherCb = cb;
    return KoRes::kNorm;
}

int koedSSGetOtherCallbackPtr(KoEdSSCallback* cb)
{
    if (!cb)
        return KoRes::kError;
    *cb = area().otherCb;
    return KoRes::kNorm;
}

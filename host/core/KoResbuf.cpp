/*
 * Builds, copies and frees linked lists of typed values. koutValueKind turns a type code into the
 * kind of value stored, and building, copying and freeing all go by that answer, so they agree on
 * which nodes own heap memory. Nodes, strings and binary data come from the C allocator and must
 * go back through it.
 */
#include "KoResbuf.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>

// Named codes are tried first, then the ranges of group codes. A code found in neither is kNone:
// it carries no value, and koutBuildList reads no argument for it.
KoRbKind koutValueKind(int t)
{
    switch (t) {
    case KoRt::kReal:
    case KoRt::kAngle:
    case KoRt::kOrient:
        return KoRbKind::kReal;
    case KoRt::kPoint:
    case KoRt::kPoint3d:
        return KoRbKind::kPoint;
    case KoRt::kShort:
        return KoRbKind::kShort;
    case KoRt::kLong:
        return KoRbKind::kLong;
    case KoRt::kLong64:
        return KoRbKind::kLong64;
    case KoRt::kStr:
    case KoRt::kDxf0: // group 0 inside koutBuildList, where 0 ends the list
        return KoRbKind::kString;
    case KoRt::kEName:
    case KoRt::kPickSet:
        return KoRbKind::kName;
    case KoRt::kNone:
    case KoRt::kVoid:
    case KoRt::kListBegin:
    case KoRt::kListEnd:
    case KoRt::kDotE:
    case KoRt::kNil:
    case KoRt::kT:
        return KoRbKind::kNone;
    default:
        break;
    }
    // Group codes of object data lists, xdata and filters.
    auto in = [t](int lo, int hi) { return t >= lo && t <= hi; };
    // 1004 is left out between the two ranges on purpose, as it holds binary data and is matched
    // further down.
    if (in(0, 9) || t == 100 || t == 102 || t == 105 || t == -4 || in(300, 309) || in(410, 419) ||
        in(430, 439) || in(470, 479) || t == 999 || in(1000, 1003) || in(1005, 1009))
        return KoRbKind::kString;
    if (t == -1 || t == -2 || in(330, 369) || in(390, 399) || in(480, 481))
        return KoRbKind::kName;
    if (in(10, 39) || in(110, 112) || t == 210 || in(1010, 1013))
        return KoRbKind::kPoint;
    if (in(40, 59) || in(140, 149) || in(460, 469) || in(1040, 1042))
        return KoRbKind::kReal;
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(290, 299) || in(370, 389) || in(400, 409) || t == 1070)
        return KoRbKind::kShort;
    if (in(90, 99) || in(420, 429) || in(440, 459) || t == 1071)
        return KoRbKind::kLong;
    if (in(160, 169))
        return KoRbKind::kLong64;
    if (in(310, 319) || t == 1004)
        return KoRbKind::kBinary;
    return KoRbKind::kNone;
}

resbuf* koutNewRb(int restype)
{
    // Zeroed memory matters: the link and the value pointers start as null, so a node can be freed
    // before its value is filled in.
    auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
    if (rb)
        rb->restype = static_cast<short>(restype);
    return rb;
}

// Only strings and binary data have memory of their own; other values lie inside the node. The
// kind is worked out from restype again, so changing restype on a filled node changes what gets
// freed.
static void freeValue(resbuf* rb)
{
    switch (koutValueKind(rb->restype)) {
    case KoRbKind::kString:
        std::free(rb->resval.rstring);
        break;
    case KoRbKind::kBinary:
        std::free(rb->resval.rbinary.buf);
        break;
    default:
        break;
    }
}

// Frees from the given node to the end of the list, so a node to be kept must be unlinked first.
// Null is accepted.
int koutRelRb(resbuf* rb)
{
    while (rb) {
        // Read before the node is freed, since the link is gone afterwards.
        resbuf* next = rb->rbnext;
        freeValue(rb);
        std::free(rb);
        rb = next;
    }
    return KoRes::kNorm;
}

// Null gives an allocated empty string, not null. The caller owns the result and can release it
// with koutDelBuffer.
wchar_t* koutNewString(const wchar_t* s)
{
    if (!s)
        s = L"";
    size_t n = std::wcslen(s) + 1;
    auto* p = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
    if (p)
        std::wmemcpy(p, s, n);
    return p;
}

void koutDelBuffer(void* p) { std::free(p); }

// Takes pairs of type code and value, ended by a 0 in the place of a code. For example, (40, 2.5,
// 62, 1, 0) makes two nodes, a real 2.5 and a short 1. The caller owns the list and frees it with
// koutRelRb.
resbuf* koutBuildList(int restype, ...)
{
    va_list ap;
    va_start(ap, restype);
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    int t = restype;
    while (t != 0) {
        resbuf* rb = koutNewRb(t);
        if (!rb) {
            // Without memory for a node the whole list is given up, and the caller gets null
            // instead of a shortened list.
            koutRelRb(head);
            head = nullptr;
            break;
        }
        switch (koutValueKind(t)) {
        case KoRbKind::kReal:
            rb->resval.rreal = va_arg(ap, double);
            break;
        case KoRbKind::kPoint: {
            const double* p = va_arg(ap, const double*);
            // A null point leaves the zeroed coordinates as they are.
            if (p)
                std::memcpy(rb->resval.rpoint, p, sizeof(rb->resval.rpoint));
            break;
        }
        case KoRbKind::kShort:
            // A short reaches a variadic function as int, so it is read as int and narrowed.
            rb->resval.rint = static_cast<short>(va_arg(ap, int));
            break;
        case KoRbKind::kLong:
            // The argument must be a real long, so a literal needs its suffix: 90, 5L.
            rb->resval.rlong = static_cast<std::int32_t>(va_arg(ap, long));
            break;
        case KoRbKind::kLong64:
            rb->resval.mnLong64 = va_arg(ap, long long);
            break;
        case KoRbKind::kString:
            rb->resval.rstring = koutNewString(va_arg(ap, const wchar_t*));
            break;
        case KoRbKind::kName: {
            const std::int64_t* n = va_arg(ap, const std::int64_t*);
            if (n) {
                rb->resval.rlname[0] = n[0];
                rb->resval.rlname[1] = n[1];
            }
            break;
        }
        case KoRbKind::kBinary: {
            // Binary data takes two arguments, the length and then the bytes. A length of zero or
            // less, or null data, leaves the node without a buffer.
            int len = va_arg(ap, int);
            const char* data = va_arg(ap, const char*);
            if (len > 0 && data) {
                rb->resval.rbinary.buf = static_cast<char*>(std::malloc(static_cast<size_t>(len)));
                std::memcpy(rb->resval.rbinary.buf, data, static_cast<size_t>(len));
                rb->resval.rbinary.clen = static_cast<short>(len);
            }
            break;
        }
        case KoRbKind::kNone:
            break;
        }
        if (tail)
            tail->rbnext = rb;
        else
            head = rb;
        tail = rb;
        // The next code is read only after the value's own arguments, so a value of the wrong type
        // or count puts every later pair out of step.
        t = va_arg(ap, int);
    }
    va_end(ap);
    return head;
}

resbuf* koutCopyRb(const resbuf* rb)
{
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (; rb; rb = rb->rbnext) {
        resbuf* c = koutNewRb(rb->restype);
        if (!c)
            break;
        // This copies the pointers too, so for a moment both nodes refer to the same memory. The
        // cases below give the copy its own, without which freeing both lists would free it twice.
        c->resval = rb->resval;
        switch (koutValueKind(rb->restype)) {
        case KoRbKind::kString:
            // Null is kept as null here, where koutNewString alone would turn it into an empty
            // string.
            c->resval.rstring = rb->resval.rstring ? koutNewString(rb->resval.rstring) : nullptr;
            break;
        case KoRbKind::kBinary:
            if (rb->resval.rbinary.buf && rb->resval.rbinary.clen > 0) {
                c->resval.rbinary.buf = static_cast<char*>(std::malloc(rb->resval.rbinary.clen));
                std::memcpy(c->resval.rbinary.buf, rb->resval.rbinary.buf, rb->resval.rbinary.clen);
            } else {
                c->resval.rbinary.buf = nullptr;
                c->resval.rbinary.clen = 0;
            }
            break;
        default:
            break;
        }
        if (tail)
            tail->rbnext = c;
        else
            head = c;
        tail = c;
    }
    return head;
}

// Walks the whole list, so its cost grows with the length. Null in gives null out.
resbuf* koutLastRb(resbuf* rb)
{
    while (rb && rb->rbnext)
        rb = rb->rbnext;
    return rb;
}

/*
 * Builds a singly linked resbuf chain, one typed value per node, and owns it until detach() passes
 * it on. Each add method checks that the code's value kind fits before it allocates, so a mismatch
 * returns false and leaves the chain as it was.
 */
#include "OxaResbufList.h"

OxaResbufList::~OxaResbufList()
{
    if (m_head)
        koutRelRb(m_head);
}

resbuf* OxaResbufList::append(int code)
{
    resbuf* rb = koutNewRb(code);
    if (!rb)
        return nullptr;
    rb->rbnext = nullptr;
    if (m_tail)
        m_tail->rbnext = rb;
    else
        m_head = rb;
    m_tail = rb;
    return rb;
}

bool OxaResbufList::addString(int code, const wchar_t* text)
{
    if (koutValueKind(code) != KoRbKind::kString)
        return false;
    // The text is copied before the node is linked: if the copy fails, no node without a string is
    // left in the chain, and if the node fails, only the copy has to be freed.
    wchar_t* copy = koutNewString(text ? text : L"");
    if (!copy)
        return false;
    resbuf* rb = append(code);
    if (!rb) {
        koutDelBuffer(copy);
        return false;
    }
    rb->resval.rstring = copy;
    return true;
}

bool OxaResbufList::addShort(int code, short value)
{
    if (koutValueKind(code) != KoRbKind::kShort)
        return false;
    resbuf* rb = append(code);
    if (rb)
        rb->resval.rint = value;
    return rb != nullptr;
}

bool OxaResbufList::addLong(int code, int value)
{
    if (koutValueKind(code) != KoRbKind::kLong)
        return false;
    resbuf* rb = append(code);
    if (rb)
        rb->resval.rlong = value;
    return rb != nullptr;
}

bool OxaResbufList::addReal(int code, double value)
{
    if (koutValueKind(code) != KoRbKind::kReal)
        return false;
    resbuf* rb = append(code);
    if (rb)
        rb->resval.rreal = value;
    return rb != nullptr;
}

bool OxaResbufList::addPoint(int code, const double point[3])
{
    if (!point || koutValueKind(code) != KoRbKind::kPoint)
        return false;
    resbuf* rb = append(code);
    if (rb)
        for (int i = 0; i < 3; ++i)
            rb->resval.rpoint[i] = point[i];
    return rb != nullptr;
}

resbuf* OxaResbufList::detach()
{
    resbuf* out = m_head;
    // Clearing both pointers keeps the destructor off the chain, which the caller must now
    // release.
    m_head = m_tail = nullptr;
    return out;
}

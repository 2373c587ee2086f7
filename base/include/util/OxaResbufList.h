// Builds a host resbuf chain item by item; the chain is freed with the list unless it was
// handed out with detach().
#pragma once

#include "KoResbuf.h"
#include "OxaBaseExport.h"

class OXABASE_EXPORT OxaResbufList {
public:
    OxaResbufList() = default;
    ~OxaResbufList();
    OxaResbufList(const OxaResbufList&) = delete;
    OxaResbufList& operator=(const OxaResbufList&) = delete;

    // Each returns false, adding nothing, when the host has no item to give.
    bool addString(int code, const wchar_t* text); // copied
    bool addShort(int code, short value);
    bool addLong(int code, int value);
    bool addReal(int code, double value);
    bool addPoint(int code, const double point[3]);

    const resbuf* data() const { return m_head; }
    bool isEmpty() const { return m_head == nullptr; }
    // The chain becomes the caller's, to release with koutRelRb; the list is empty again.
    resbuf* detach();

private:
    resbuf* append(int code);
    resbuf* m_head = nullptr;
    resbuf* m_tail = nullptr;
};

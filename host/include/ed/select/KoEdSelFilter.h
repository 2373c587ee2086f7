// Selection filters: resbuf lists of group tests, evaluated against an object's data list
// (the group-code list of the object: 0 class DXF name, 8 layer, 62 colour, 10 point, ...).
//   (code value)          the data has that group with that value; strings are wildcards,
//                         compared without regard to case
//   (-4 "op") (code value) relational test: = != /= <> < <= > >= * (any value); a point
//                         takes one operator for every coordinate or "op,op,op"
//   (-4 "<and") ... (-4 "and>"), "<or"/"or>", "<not"/"not>" (one operand),
//   "<xor"/"xor>" (two operands); the list itself is an implicit "and"
//   (-3) (1001 "APP") ...  the object has extended data of each named application
#pragma once

#include "KoResbuf.h"

#include <memory>
#include <string>
#include <vector>

namespace kohost {

class KoEdSelFilter {
public:
    typedef bool (*Matcher)(const std::wstring& text, const std::wstring& pattern);

    KoEdSelFilter();
    ~KoEdSelFilter();
    KoEdSelFilter(KoEdSelFilter&&) noexcept;
    KoEdSelFilter& operator=(KoEdSelFilter&&) noexcept;

    // False for a malformed list (an unknown operator, an unbalanced or empty group, an
    // operator without operand); error then says why. A null list accepts everything.
    bool compile(const resbuf* filter, std::wstring* error = nullptr);
    bool isEmpty() const;
    // The wildcard matcher defaults to the host's (case-insensitive) one.
    bool matches(const resbuf* data, Matcher matcher = nullptr) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};

} // namespace kohost

// Reading one choice for a menu or a task dialog from the command line.
#pragma once

#include <string>

namespace kohost {

struct KoVuChoice {
    enum Kind { kDefault, kPosition, kId, kWord, kCancel };
    Kind kind = kCancel;
    long value = 0;    // position (1-based) or id
    std::wstring word; // "~dialog WORD" answers that are not numbers
};

// Asks until the answer is an empty line, a number, "~dialog ID" or a cancel (^C or
// the end of input). Anything else is refused with a message and asked again.
KoVuChoice readVuChoice(const std::wstring& prompt);

} // namespace kohost

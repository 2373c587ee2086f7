// The mode string of koedSSGet: "_" then either a method ("W", "C", "B", "WP", "CP",
// "F", "A", "X", "P", "L", "I") or the options of an interactive selection:
//   +KW... / -KW...   selection keywords the user may (only) use / may not use
//   +.                points only        :S  single selection   :$  prompts given in pt1
//   :D duplicates     :E everything in the pick box             :L  not on locked layers
//   :C current space only   :P no paper-space viewports   :r  long-transaction work set only
//   :N nested picks   :T trans-spatial   :K keyword callback    :?  other-input callback
#pragma once

#include <string>
#include <vector>

namespace kohost {

struct KoEdSSMode {
    enum Method {
        kUser,
        kWindow,
        kCrossing,
        kBox,
        kWindowPolygon,
        kCrossingPolygon,
        kFence,
        kAll,
        kFilterOnly,
        kPrevious,
        kLast,
        kImplied
    };
    Method method = kUser;
    std::vector<std::wstring> allowed, excluded;
    bool pointsOnly = false, single = false, prompts = false, duplicates = false, everything = false,
         rejectLocked = false, currentSpaceOnly = false, rejectPaperViewport = false, workSetOnly = false,
         nested = false, transSpatial = false, keywordCallback = false, otherCallback = false;

    // False for a string the host does not understand.
    bool parse(const wchar_t* mode);
    // Whether a selection keyword may be used ("A" also stands for ALL).
    bool keywordAllowed(const std::wstring& keyword) const;
    // Whether a typed selection method may be used: with points only ("+."), just those the
    // mode names itself ("+L+.:S", a single object picked or the last one).
    bool methodAllowed(const std::wstring& keyword) const;
};

} // namespace kohost

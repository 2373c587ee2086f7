#include "VuHostChoice.h"

#include "ed/KoEdInput.h"
#include "ed/KoEdInputParser.h"
#include "ed/KoEdIo.h"

namespace kohost {

KoVuChoice readVuChoice(const std::wstring& prompt)
{
    const KoEdInputParser parser;
    for (;;) {
        KoVuChoice c;
        KoEdInputParser::Line l;
        if (!readRequestLine(prompt, parser, l))
            return c;
        int n = 0;
        switch (l.kind) {
        case KoEdInputParser::Kind::kEmpty:
            c.kind = KoVuChoice::kDefault;
            return c;
        case KoEdInputParser::Kind::kCancel:
            return c;
        case KoEdInputParser::Kind::kEvent:
            if (l.event.name == L"dialog" && !l.event.args.empty()) {
                if (KoEdInputParser::parseInteger(l.event.args, n) && n >= 0) {
                    c.kind = KoVuChoice::kId;
                    c.value = n;
                } else {
                    c.kind = KoVuChoice::kWord;
                    c.word = l.event.args;
                }
                return c;
            }
            if (l.event.name != L"dialog")
                continue; // cursor moves and keys do not answer a menu or a dialog
            break;
        case KoEdInputParser::Kind::kKeyword:
        case KoEdInputParser::Kind::kText:
            if (KoEdInputParser::parseInteger(l.text, n) && n > 0) {
                c.kind = KoVuChoice::kPosition;
                c.value = n;
                return c;
            }
            break;
        }
        refuseReply(L"Answer with a number, ~dialog ID or an empty line.");
    }
}

} // namespace kohost

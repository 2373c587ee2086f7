// What a command-line prompt's go() answers.
#pragma once

namespace OxaUiPr {

enum Status : int {
    eCancel = 0,   // cancel, an error, or a host result the prompt does not handle
    eNone = 1,     // an empty reply, where the prompt says so
    eKeyWord = 2,  // a keyword; the prompt holds it as its picked keyword
    eOk = 3,       // a value that passed the checks, or a default taken on an empty reply
    eModeless = 4, // interrupted by a modeless operation, where the prompt allows it
};

} // namespace OxaUiPr

// Room the prompts give to replies and formatted numbers read from the host.
namespace OxaUiPrLimits {
constexpr int kReplyLen = 512;
}

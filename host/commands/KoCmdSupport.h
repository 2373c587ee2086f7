// What the host's commands share: asking with the host's requests, the current drawing.
#pragma once

#include "KoStatus.h"

#include <string>

class KoDbDatabase;

namespace kohost {

// The status of a request: go on, the user gave nothing (Enter), or stop the command.
enum class KoAsk { kValue, kNone, kStop };

// Asks for text (blanks allowed when spaces); kNone for an empty reply.
KoAsk askText(const std::wstring& prompt, std::wstring& out, bool spaces = true);

// The current document's drawing, or null with a message.
KoDbDatabase* currentDrawing();

// Prints "<what>: <reason>" for a failed status.
void reportFailure(const std::wstring& what, Kova::ErrorStatus es);

} // namespace kohost

#pragma once

#include <string>
#include <vector>

class KoDbDatabase;

namespace kohost {

// What an audit of a drawing found, a line each, and how many of them it mended.
struct KoAuditReport {
    std::vector<std::wstring> findings;
    int fixed = 0;
};

// Checks the drawing's ownership, its ids and its blocks; with fix, mends what it can.
KoAuditReport auditDrawing(KoDbDatabase* db, bool fix);

// Audits the current drawing, asking first whether to mend what it finds.
void cmdAudit();

} // namespace kohost

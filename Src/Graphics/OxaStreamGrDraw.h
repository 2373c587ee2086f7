// Draws the line primitives of what is streamed as temporary screen vectors: the stream the
// editor services hand to the sibling libraries for quick feedback that is not part of the
// drawing. Vectors go in the stream's colour or, while pushed, in exclusive-or ink and
// highlighted.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaStreamKova.h"
#include "ge/KoGeMatrix3d.h"

#include <vector>

class KoDbBlockTableRecord;

class OXACORE_EXPORT OxaStreamGrDraw : public OxaStreamKova {
    OXACORE_RX_DECLARE(OxaStreamGrDraw);

    // Without a drawing the vectors are taken to be in user coordinates already (world until
    // setDatabase gives one).
    OxaStreamGrDraw();
    explicit OxaStreamGrDraw(const KoDbDatabase* db);
    // The block table record is not used.
    OxaStreamGrDraw(const KoDbDatabase* db, KoDbBlockTableRecord* block);
    ~OxaStreamGrDraw() override;

    void setDatabase(KoDbDatabase* db) override;

    using OxaStreamKova::streamWcs;
    Kova::ErrorStatus streamWcs(const KoGePoint3d& from, const KoGePoint3d& to) override;

    // Only the top entry of each stack counts; the first entry is never popped.
    void pushXor(bool on) { m_xor.push_back(on); }
    void popXor();
    void pushHighlight(bool on) { m_highlight.push_back(on); }
    void popHighlight();

    const KoGeMatrix3d& worldToUcs() const { return m_wcsToUcs; }

private:
    void updateMatrix();

    KoGeMatrix3d m_wcsToUcs;
    std::vector<bool> m_xor{false};
    std::vector<bool> m_highlight{false};
};

// The blocks whose contents this thread is walking now. Every walk into nested blocks (drawing,
// extents, streams, the module's own walks) enters each block through a scope, so that a damaged
// drawing whose blocks contain themselves, or a nesting deeper than a stack holds, ends the walk
// with a status instead of ending the process.
#pragma once

#include "KoStatus.h"
#include "db/KoDbObjectId.h"

class KoDbBlockNestingScope {
public:
    // Blocks nest at most this deep within one walk.
    static constexpr int kMaxDepth = 1000;

    explicit KoDbBlockNestingScope(const KoDbObjectId& block);
    ~KoDbBlockNestingScope();
    KoDbBlockNestingScope(const KoDbBlockNestingScope&) = delete;
    KoDbBlockNestingScope& operator=(const KoDbBlockNestingScope&) = delete;

    // eOk: the block is entered until the scope ends. eSelfReference: the walk is inside that block
    // already (it contains itself). eCannotNestBlockDefs: the nesting is deeper than kMaxDepth or
    // than the thread's stack has room for.
    Kova::ErrorStatus status() const { return m_status; }
    bool entered() const { return m_status == Kova::eOk; }

    // How many blocks this thread's walks are inside now.
    static int depth();
    // Whether the walk is inside that block now.
    static bool isInside(const KoDbObjectId& block);

private:
    Kova::ErrorStatus m_status = Kova::eOk;
};

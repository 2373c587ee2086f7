/*
 * Tells whether a block definition is annotative; null counts as not.
 */
#include "OxaAnnotationUtil.h"

#include "db/KoDbAnnotative.h"
#include "db/KoDbBlockTable.h"

bool OxaAnnotationUtil::isBlockDefAnnotative(const KoDbBlockTableRecord* block)
{
    return block && kodbIsAnnotative(block);
}

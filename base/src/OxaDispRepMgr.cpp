#include "OxaDispRepMgr.h"

void OxaDispRepMgr::cleanCaches(bool)
{
    ++m_generation;
}

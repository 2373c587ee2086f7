// The module's long-transaction reactor (reference editing). Attaches itself to the host's
// long-transaction manager while it lives.
#pragma once

#include "App/OxaCoreExport.h"
#include "ap/KoApLongTransactionManager.h"

class OXACORE_EXPORT OxaBaseLongTransactionReactor : public KoApLongTransactionReactor {
public:
    OxaBaseLongTransactionReactor();
    ~OxaBaseLongTransactionReactor() override;
    OxaBaseLongTransactionReactor(const OxaBaseLongTransactionReactor&) = delete;
    OxaBaseLongTransactionReactor& operator=(const OxaBaseLongTransactionReactor&) = delete;
};

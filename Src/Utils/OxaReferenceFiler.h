// A filer that keeps the ids an object files out, by kind of reference, and drops everything
// else: what an object points to, found by letting it file itself.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaIdFiler.h"

class OXACORE_EXPORT OxaReferenceFiler : public OxaIdFiler {
public:
    OxaReferenceFiler();
    ~OxaReferenceFiler() override;

    // In the order filed; an id filed twice is kept once.
    const KoDbObjectIdArray& hardPointerIds() const { return m_hardPointerIds; }
    const KoDbObjectIdArray& softPointerIds() const { return m_softPointerIds; }
    const KoDbObjectIdArray& hardOwnershipIds() const { return m_hardOwnershipIds; }
    const KoDbObjectIdArray& softOwnershipIds() const { return m_softOwnershipIds; }

protected:
    void idFiled(const KoDbObjectId& id, IdKind kind) override;

private:
    KoDbObjectIdArray m_hardPointerIds;
    KoDbObjectIdArray m_softPointerIds;
    KoDbObjectIdArray m_hardOwnershipIds;
    KoDbObjectIdArray m_softOwnershipIds;
};

// The stack of restore contexts that keeps references between add-on objects across
// reference operations (merges, reloads, deep clones). Types are the base library's numbers.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"

#include <vector>

class KoDbDatabase;

class OXABASE_EXPORT OxaDbRefRestoreContext {
public:
    // The types of the contexts below; others are the restore manager's own.
    enum Type { kMerge = 3, kXref = 5, kXrefReload = 6 };

    explicit OxaDbRefRestoreContext(int type) : m_type(type) {}
    virtual ~OxaDbRefRestoreContext() = default;
    int type() const { return m_type; }

private:
    int m_type;
};

// A reference bound into its drawing: the bound objects take their places in it.
class OXABASE_EXPORT OxaDbRefMergeContext : public OxaDbRefRestoreContext {
public:
    OxaDbRefMergeContext() : OxaDbRefRestoreContext(kMerge) {}
};

// References of one external reference operation.
class OXABASE_EXPORT OxaDbRefXrefContext : public OxaDbRefRestoreContext {
public:
    OxaDbRefXrefContext() : OxaDbRefRestoreContext(kXref) {}
};

// A reload of references in a drawing: the references of the drawing's add-on objects into the
// reloaded drawings are found again and translated to the objects read anew.
class OXABASE_EXPORT OxaDbRefXrefReloadContext : public OxaDbRefRestoreContext {
public:
    explicit OxaDbRefXrefReloadContext(KoDbDatabase* db) : OxaDbRefRestoreContext(kXrefReload), m_db(db) {}
    KoDbDatabase* database() const { return m_db; }

    // Takes the reloaded blocks; appends to dbs the drawings whose references they touch.
    void scanRefs(const KoDbObjectIdArray& blocks, KoArray<KoDbDatabase*>& dbs);
    // Has the add-on objects of the scanned drawings brought up to date by their graphs; the
    // number of objects handed on.
    int xlate();

private:
    KoDbDatabase* m_db;
    std::vector<KoDbDatabase*> m_scanned;
};

class OXABASE_EXPORT OxaDbRefRestoreMgr {
public:
    OxaDbRefRestoreMgr() = default;
    ~OxaDbRefRestoreMgr() { clearRestoreContext(); }
    OxaDbRefRestoreMgr(const OxaDbRefRestoreMgr&) = delete;
    OxaDbRefRestoreMgr& operator=(const OxaDbRefRestoreMgr&) = delete;

    // The innermost context, or null.
    OxaDbRefRestoreContext* restoreContext() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    OxaDbRefRestoreContext* pushRestoreContext(int type);
    // Takes the context over.
    OxaDbRefRestoreContext* pushRestoreContext(OxaDbRefRestoreContext* context);
    // False on an empty stack. With restore, the context's references are put back first.
    bool popRestoreContext(bool restore);
    void clearRestoreContext();
    int depth() const { return static_cast<int>(m_stack.size()); }

private:
    std::vector<OxaDbRefRestoreContext*> m_stack;
};

namespace OxaDbRefUtil {
// The drawings whose add-on objects the reference blocks touch: each block's own drawing, then
// its loaded reference drawing, each once, appended to dbs unless there already.
OXABASE_EXPORT void collectAffectedDatabases(const KoDbObjectIdArray& blocks, KoArray<KoDbDatabase*>& dbs);
} // namespace OxaDbRefUtil

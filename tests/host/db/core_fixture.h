// A fresh host with one default drawing as the working database, and a small entity class
// to put into it.
#pragma once

#include "KoHost.h"
#include "kodb.h"
#include "korx.h"

#include <gtest/gtest.h>

// A point with a value: enough to see fields survive filing, undo and cloning.
class CoreTestDot : public KoDbEntity {
public:
    KORX_DECLARE(CoreTestDot);
    double value() const
    {
        assertReadEnabled();
        return m_value;
    }
    void setValue(double v)
    {
        assertWriteEnabled();
        m_value = v;
    }
    KoDbObjectId link() const { return m_link; }
    void setLink(KoDbObjectId id)
    {
        assertWriteEnabled();
        m_link = id;
    }
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
    {
        if (Kova::ErrorStatus es = KoDbEntity::dwgOutFields(f))
            return es;
        f->writeDouble(m_value);
        return f->writeHardPointerId(m_link);
    }
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* f) override
    {
        if (Kova::ErrorStatus es = KoDbEntity::dwgInFields(f))
            return es;
        f->readDouble(&m_value);
        return f->readHardPointerId(&m_link);
    }

private:
    double m_value = 0;
    KoDbObjectId m_link;
};

// A dot that refuses a filed state marked as refused, having read what comes before the mark: as
// an object of a kind newer than the program may refuse its own data.
class CoreTestRefusing : public CoreTestDot {
public:
    KORX_DECLARE(CoreTestRefusing);
    void setRefuses(bool on)
    {
        assertWriteEnabled();
        m_refuses = on;
    }
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
    {
        if (Kova::ErrorStatus es = CoreTestDot::dwgOutFields(f))
            return es;
        return f->writeBool(m_refuses);
    }
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* f) override
    {
        if (Kova::ErrorStatus es = CoreTestDot::dwgInFields(f))
            return es;
        bool refuses = false;
        if (Kova::ErrorStatus es = f->readBool(&refuses))
            return es;
        return refuses ? Kova::eDwgObjectImproperlyRead : Kova::eOk;
    }

private:
    bool m_refuses = false;
};

class DbCore : public ::testing::Test {
protected:
    void SetUp() override
    {
        kohost::KoHost::reset();
        db = new KoDbDatabase();
        kodbHostApplicationServices()->setWorkingDatabase(db);
    }
    void TearDown() override
    {
        delete db;
        kohost::KoHost::reset();
    }

    // Appends a dot with the value to model space (of d, or of db) and closes it.
    KoDbObjectId addDot(double value, KoDbDatabase* d = nullptr)
    {
        d = d ? d : db;
        KoDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kodbOpenObject(ms, d->modelSpaceId(), KoDb::kForWrite), Kova::eOk);
        auto* dot = new CoreTestDot();
        dot->setValue(value);
        KoDbObjectId id;
        EXPECT_EQ(ms->appendKoDbEntity(id, dot), Kova::eOk);
        dot->close();
        ms->close();
        return id;
    }

    // The entities of model space that are not erased, in their order.
    std::vector<KoDbObjectId> modelSpaceLive()
    {
        std::vector<KoDbObjectId> ids;
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForRead);
        KoDbBlockTableRecordIterator* it = nullptr;
        EXPECT_EQ(ms->newIterator(it), Kova::eOk);
        for (; !it->done(); it->step()) {
            KoDbObjectId id;
            it->getEntityId(id);
            ids.push_back(id);
        }
        delete it;
        return ids;
    }

    double valueOf(KoDbObjectId id)
    {
        KoDbObjectPointer<CoreTestDot> dot(id, KoDb::kForRead, true);
        EXPECT_EQ(dot.openStatus(), Kova::eOk);
        return dot ? dot->value() : -1;
    }

    void setValue(KoDbObjectId id, double v)
    {
        KoDbObjectPointer<CoreTestDot> dot(id, KoDb::kForWrite);
        ASSERT_EQ(dot.openStatus(), Kova::eOk);
        dot->setValue(v);
    }

    KoDbObjectId addLayer(const wchar_t* name, bool locked = false)
    {
        KoDbLayerTable* t = nullptr;
        EXPECT_EQ(db->getLayerTable(t, KoDb::kForWrite), Kova::eOk);
        auto* rec = new KoDbLayerTableRecord();
        EXPECT_EQ(rec->setName(name), Kova::eOk);
        rec->setIsLocked(locked);
        KoDbObjectId id;
        EXPECT_EQ(t->add(id, rec), Kova::eOk);
        rec->close();
        t->close();
        return id;
    }

    KoDbDatabase* db = nullptr;
};

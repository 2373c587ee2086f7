// The building model view tree: lazily scanned containers, the data the tree's users hang on
// its nodes, and the description data.
#include "../App/ReactSession.h"

#include "BldgModelView/OxaBldgModelViewNode.h"
#include "BldgModelView/OxaBldgModelViewNodeData.h"
#include "BldgModelView/OxaBldgModelViewTree.h"
#include "OxaDbColumn.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbLine.h"

#include <vector>

namespace {

class CountedData : public OxaBldgModelViewNodeData {
public:
    explicit CountedData(int& alive) : m_alive(alive) { ++m_alive; }
    ~CountedData() override { --m_alive; }

private:
    int& m_alive;
};

// A class that makes objects which are no node data.
class NotNodeData : public KoRxObject {
    KORX_DECLARE(NotNodeData);
    NotNodeData() { ++alive; }
    ~NotNodeData() override { --alive; }
    static int alive;
};
int NotNodeData::alive = 0;
KORX_DEFINE_CREATABLE(NotNodeData, KoRxObject, nullptr, L"ModelViewProbes")

class ModelViewTreeTest : public ReactSession {
protected:
    KoDbObjectId reference(const KoDbObjectId& into, const KoDbObjectId& block)
    {
        return appendEntity(into, new KoDbBlockReference(KoGePoint3d(0, 0, 0), block));
    }
    static std::wstring descriptionOf(const OxaBldgModelViewNode* node)
    {
        auto* d = static_cast<OxaBldgModelViewNodeDataDescription*>(
            node->data(OxaBldgModelViewNodeDataDescription::desc()));
        OxaRmCString text;
        return d && d->getDescription(text) == Kova::eOk ? std::wstring(text.GetString()) : L"<none>";
    }
};

TEST_F(ModelViewTreeTest, DataAllocatorsAreKeptOnceInOrder)
{
    OxaBldgModelViewTree tree;
    KoRxClass* a = OxaBldgModelViewNodeDataDescription::desc();
    KoRxClass* b = OxaBldgModelViewNodeData::desc();
    EXPECT_EQ(tree.addDataAllocator(nullptr), Kova::eInvalidInput);
    EXPECT_EQ(tree.addDataAllocator(a), Kova::eOk);
    EXPECT_EQ(tree.addDataAllocator(b), Kova::eOk);
    EXPECT_EQ(tree.addDataAllocator(a), Kova::eDuplicateKey);
    EXPECT_EQ(tree.getDataAllocator(-1), nullptr);
    EXPECT_EQ(tree.getDataAllocator(2), nullptr);
    EXPECT_EQ(tree.removeDataAllocator(a), Kova::eOk);
    EXPECT_EQ(tree.removeDataAllocator(a), Kova::eKeyNotFound);
    EXPECT_EQ(tree.removeDataAllocator(nullptr), Kova::eInvalidInput);
    ASSERT_EQ(tree.numDataAllocators(), 1);
    EXPECT_EQ(tree.getDataAllocator(0), b);
}

TEST_F(ModelViewTreeTest, ContainersListTheirEntitiesOnFirstAsk)
{
    const KoDbObjectId model = db()->modelSpaceId();
    const KoDbObjectId line = appendEntity(model, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    auto* col = new OxaDbColumn(KoGePoint3d(5, 5, 0), 1, 1, 3);
    col->setTag(L"C-12");
    const KoDbObjectId column = appendEntity(model, col);
    const KoDbObjectId empty = addBlock(L"EMPTY");
    const KoDbObjectId onlyEmpty = addBlock(L"ONLYEMPTY");
    reference(onlyEmpty, empty);
    const KoDbObjectId full = addBlock(L"FULL");
    appendEntity(full, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 1, 0)));
    reference(model, empty);
    const KoDbObjectId nestedEmpty = reference(model, onlyEmpty);
    const KoDbObjectId holder = reference(model, full);

    OxaBldgModelViewTree tree;
    tree.addDataAllocator(OxaBldgModelViewNodeDataDescription::desc());
    auto* root = new OxaBldgModelViewNodeContainer(nullptr, model);
    root->setControllingTree(&tree);
    tree.setRoot(root);

    // Appended now, before the first ask: the scan sees it.
    const KoDbObjectId late = appendEntity(model, new KoDbLine(KoGePoint3d(9, 9, 0), KoGePoint3d(8, 8, 0)));
    ASSERT_TRUE(root->hasEntities());
    const KoArray<OxaBldgModelViewNode*>& kids = root->entityVector();
    std::vector<KoDbObjectId> ids;
    for (OxaBldgModelViewNode* k : kids)
        ids.push_back(k->id());
    EXPECT_EQ(ids, (std::vector<KoDbObjectId>{line, column, nestedEmpty, holder, late}))
        << "a reference to an empty block is left out";

    auto* emptyHolder = dynamic_cast<OxaBldgModelViewNodeContainer*>(kids[2]);
    ASSERT_NE(emptyHolder, nullptr);
    EXPECT_FALSE(emptyHolder->hasEntities()) << "it holds only a reference to an empty block";
    auto* fullHolder = dynamic_cast<OxaBldgModelViewNodeContainer*>(kids[3]);
    ASSERT_NE(fullHolder, nullptr);
    ASSERT_TRUE(fullHolder->hasEntities());
    EXPECT_EQ(fullHolder->entityVector()[0]->parent(), fullHolder);
    EXPECT_EQ(fullHolder->entityVector()[0]->controllingTree(), &tree);

    EXPECT_EQ(descriptionOf(kids[1]), L"C-12") << "a product object describes itself";
    wchar_t handle[17] = {};
    line.handle().getIntoAsciiBuffer(handle, 17);
    EXPECT_EQ(descriptionOf(kids[0]), handle) << "others by their handle";
    EXPECT_EQ(kids[0]->data(OxaBldgModelViewNodeDataDescription::desc())->owner(), kids[0]);

    appendEntity(model, new KoDbLine(KoGePoint3d(), KoGePoint3d(1, 1, 0)));
    EXPECT_EQ(root->entityVector().length(), 5) << "scanned once";
}

TEST_F(ModelViewTreeTest, NodesOwnTheirDataAndKnowTheirObjects)
{
    int alive = 0;
    {
        OxaBldgModelViewNodeEntity node(nullptr, KoDbObjectId());
        EXPECT_EQ(node.classType(), nullptr) << "nothing opened";
        KoRxClass* cls = OxaBldgModelViewNodeData::desc();
        node.setData(cls, new CountedData(alive));
        node.setData(cls, new CountedData(alive));
        EXPECT_EQ(alive, 1) << "the data replaced is deleted";
        node.setData(nullptr, nullptr);
        EXPECT_EQ(node.data(nullptr), nullptr);
        EXPECT_EQ(node.data(OxaBldgModelViewNodeDataDescription::desc()), nullptr);

        const KoDbObjectId line = appendEntity(db()->modelSpaceId(), new KoDbLine());
        EXPECT_EQ(node.setId(line), Kova::eOk);
        EXPECT_EQ(node.classType(), KoDbLine::desc());
        EXPECT_NE(node.setId(KoDbObjectId()), Kova::eOk);
        EXPECT_EQ(node.classType(), KoDbLine::desc()) << "kept when the object does not open";
    }
    EXPECT_EQ(alive, 0);

    OxaBldgModelViewNodeContainer unopened(nullptr, KoDbObjectId());
    EXPECT_FALSE(unopened.hasEntities());
    OxaBldgModelViewNodeDataDescription orphan;
    OxaRmCString text;
    EXPECT_EQ(orphan.getDescription(text), static_cast<Kova::ErrorStatus>(222));
}

// What an allocator class makes that is no node data is not kept on the node, nor left behind.
TEST_F(ModelViewTreeTest, AnAllocatorOfAnotherKindLeavesNothingBehind)
{
    const KoDbObjectId model = db()->modelSpaceId();
    appendEntity(model, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    OxaBldgModelViewTree tree;
    ASSERT_EQ(tree.addDataAllocator(NotNodeData::desc()), Kova::eOk);
    tree.addDataAllocator(OxaBldgModelViewNodeDataDescription::desc());
    auto* root = new OxaBldgModelViewNodeContainer(nullptr, model);
    root->setControllingTree(&tree);
    tree.setRoot(root);
    ASSERT_TRUE(root->hasEntities());
    const OxaBldgModelViewNode* line = root->entityVector()[0];
    EXPECT_EQ(line->data(NotNodeData::desc()), nullptr);
    EXPECT_NE(line->data(OxaBldgModelViewNodeDataDescription::desc()), nullptr);
    EXPECT_EQ(NotNodeData::alive, 0);
}

} // namespace

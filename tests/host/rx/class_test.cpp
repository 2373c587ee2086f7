/*
 * Exercises the runtime class system through small test classes: descriptors and the class
 * dictionary, casts, creation and cloning, protocol extensions, dictionaries, and services. The
 * macros tie each C++ class to a descriptor reached through desc(), which the host registers by
 * name, so a test can reach the same class through C++ or through the dictionary. Host state is
 * shared by the whole process, so each test begins from a host reset, made by the fixture or by
 * the test itself. Descriptor pointers taken before a reset or a class deletion are not those that
 * desc() gives afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "KoHost.h"
#include "KoText.h"
#include "korx.h"

// Test classes stay outside an anonymous namespace: their statics are used through the class.
class Animal : public KoRxObject {
    KORX_DECLARE(Animal);
};

class Dog : public Animal {
    KORX_DECLARE(Dog);
    // The default differs from the 3 set in the clone test, so a clone holding 3 shows that
    // copyFrom ran and not just the constructor.
    int legs = 4;
    // Needed for clone() to work on this class. The cast gives null for a null pointer or an
    // object of another class, so both return eWrongObjectType and leave legs as it was.
    Kova::ErrorStatus copyFrom(const KoRxObject* other) override
    {
        const Dog* d = Dog::cast(other);
        if (!d)
            return Kova::eWrongObjectType;
        legs = d->legs;
        return Kova::eOk;
    }
};

// Sits beside Animal's branch, not in it, which makes it the class that casts and dictionary
// filters must turn down. Its descriptor also serves as the key for protocol extensions, with its
// instances as the extension objects.
class Walker : public KoRxObject {
    KORX_DECLARE(Walker);
    explicit Walker(int s = 0) : speed(s) {}
    int speed;
};

// Registered under a name other than its C++ one: the descriptor's name and the dictionary key are
// both the name given to the macro.
class RxNamedThing : public KoRxObject {
    KORX_DECLARE(RxNamedThing);
};

// Of these definitions only the creatable one gives its class a DXF name, an application name and
// a way to be made through create(). A plain one leaves dxfName() empty, not null, and create()
// returns null.
KORX_DEFINE(Animal, KoRxObject)
KORX_DEFINE_NAMED(RxNamedThing, Animal, L"RxOtherName")
KORX_DEFINE_CREATABLE(Dog, Animal, L"TEST_DOG", L"RxTests")
KORX_DEFINE(Walker, KoRxObject)

class RxClassTest : public ::testing::Test {
protected:
    // Classes made by name and extensions added to descriptors live in the host, so a reset on
    // both sides keeps them from reaching another test. Some extensions are locals of a test and
    // must not be found after it ends.
    void SetUp() override { kohost::KoHost::reset(); }
    void TearDown() override { kohost::KoHost::reset(); }
};

TEST_F(RxClassTest, HierarchyCastAndKindOf)
{
    Dog dog;
    Animal animal;
    EXPECT_EQ(dog.isA(), Dog::desc());
    EXPECT_STREQ(Dog::desc()->name(), L"Dog");
    EXPECT_EQ(Dog::desc()->myParent(), Animal::desc());
    EXPECT_EQ(Animal::desc()->myParent(), KoRxObject::desc());
    EXPECT_EQ(KoRxObject::desc()->myParent(), nullptr);
    EXPECT_STREQ(Dog::desc()->dxfName(), L"TEST_DOG");
    EXPECT_STREQ(Dog::desc()->appName(), L"RxTests");
    EXPECT_STREQ(Animal::desc()->dxfName(), L"");

    EXPECT_TRUE(dog.isKindOf(Animal::desc()));
    EXPECT_TRUE(dog.isKindOf(KoRxObject::desc()));
    EXPECT_FALSE(animal.isKindOf(Dog::desc()));
    EXPECT_FALSE(dog.isKindOf(Walker::desc()));
    EXPECT_FALSE(dog.isKindOf(nullptr));
    EXPECT_TRUE(Dog::desc()->isDerivedFrom(Animal::desc()));
    EXPECT_FALSE(Animal::desc()->isDerivedFrom(Dog::desc()));

    // Going through a base pointer makes the casts depend on the object's runtime class, not on
    // the static type.
    const KoRxObject* asObject = &dog;
    EXPECT_EQ(Animal::cast(asObject), &dog);
    EXPECT_EQ(Dog::cast(asObject), &dog);
    EXPECT_EQ(Dog::cast(&animal), nullptr);
    EXPECT_EQ(Walker::cast(asObject), nullptr);
    EXPECT_EQ(Dog::cast(nullptr), nullptr);
    EXPECT_STREQ(RxNamedThing::desc()->name(), L"RxOtherName");
    EXPECT_EQ(korxClassDictionary()->at(L"RxOtherName"), RxNamedThing::desc());
    // Descriptors are runtime objects too.
    EXPECT_TRUE(Dog::desc()->isKindOf(KoRxClass::desc()));
}

// Class tests look the answer up in the class's line of descent: it must be what walking up the
// parents says, for every pair of classes, those made by name at any depth included.
TEST_F(RxClassTest, ClassTestsAgreeWithTheParentsForEveryPair)
{
    KoRxClass* deep = Dog::desc();
    for (const wchar_t* name : {L"RxDeep1", L"RxDeep2", L"RxDeep3", L"RxDeep4"}) {
        // The parent is given by name, so each new class must be registered before the next can
        // extend it.
        deep = newKoRxClass(name, deep->name());
        ASSERT_NE(deep, nullptr);
    }
    // Branches off in the middle of the chain, so classes at equal depth have different ancestors:
    // RxDeep3 and RxSide1 both sit right below RxDeep2.
    ASSERT_NE(newKoRxClass(L"RxSide1", L"RxDeep2"), nullptr);
    ASSERT_NE(newKoRxClass(L"RxSide2", L"RxSide1"), nullptr);
    // A class made again under a name gone is another class, below another parent.
    ASSERT_TRUE(deleteKoRxClass(deep));
    // The line is now KoRxObject, Animal, Dog, RxDeep1, RxDeep2, RxSide1, RxSide2, RxDeep4. The
    // deleted RxDeep4 ran through RxDeep3 instead, so an answer kept by name from the old class
    // would show up as a mismatch.
    ASSERT_NE(newKoRxClass(L"RxDeep4", L"RxSide2"), nullptr);

    std::vector<const KoRxClass*> all;
    std::unique_ptr<KoRxDictionaryIterator> it(korxClassDictionary()->newIterator());
    for (; !it->done(); it->next())
        if (auto* c = dynamic_cast<const KoRxClass*>(it->object()))
            all.push_back(c);
    // Guards against a walk that finds next to nothing, which would let the pair loop pass without
    // testing much.
    ASSERT_GT(all.size(), 20u);
    // The slow reference answer: a class counts as derived from itself, because the comparison
    // comes before the first step up.
    const auto walked = [](const KoRxClass* c, const KoRxClass* other) {
        for (; c; c = c->myParent())
            if (c == other)
                return true;
        return false;
    };
    int derived = 0;
    for (const KoRxClass* c : all) {
        EXPECT_FALSE(c->isDerivedFrom(nullptr));
        for (const KoRxClass* other : all) {
            const bool expected = walked(c, other);
            derived += expected;
            ASSERT_EQ(c->isDerivedFrom(other), expected) << kohost::toUtf8(c->name()) << " from "
                                                          << kohost::toUtf8(other->name());
        }
    }
    EXPECT_GT(derived, static_cast<int>(all.size())); // every class from itself and the root, at least
    const auto named = [](const wchar_t* name) { return dynamic_cast<const KoRxClass*>(korxClassDictionary()->at(name)); };
    ASSERT_NE(named(L"RxDeep4"), nullptr);
    EXPECT_TRUE(named(L"RxDeep4")->isDerivedFrom(named(L"RxSide1")));
    EXPECT_FALSE(named(L"RxDeep4")->isDerivedFrom(named(L"RxDeep3")));
    EXPECT_TRUE(named(L"RxDeep4")->isDerivedFrom(Dog::desc()));
}

// A module that unloads deletes its classes while objects of them, and whatever keeps their
// descriptors to test against, may still be there: a deleted descriptor stays readable for the
// host's life, answers no for every other class, makes nothing and is extended by nothing.
TEST_F(RxClassTest, ADeletedClassStaysForWhatStillHoldsItAndAnswersNo)
{
    Dog dog;
    Walker walker(1), extension(2);
    // Kept in a local because desc() registers the class anew after the deletion and then returns
    // a different descriptor.
    KoRxClass* const walkerBefore = Walker::desc();
    ASSERT_EQ(walker.isA(), walkerBefore);
    // Given a working factory so that the null from create() further down comes from the deletion
    // and not from a class that could never make objects.
    KoRxClass* const leaving =
        newKoRxClass(L"RxLeaving", L"Animal", 0, [] { return static_cast<KoRxObject*>(new Dog()); });
    ASSERT_NE(leaving, nullptr);
    EXPECT_EQ(leaving->addX(Walker::desc(), &extension), nullptr);
    ASSERT_TRUE(deleteKoRxClass(leaving));
    ASSERT_TRUE(deleteKoRxClass(walkerBefore));

    EXPECT_FALSE(dog.isKindOf(leaving));
    EXPECT_FALSE(walker.isKindOf(walkerBefore)) << "its class is registered again, as another";
    EXPECT_TRUE(walker.isKindOf(Walker::desc()));
    EXPECT_FALSE(Walker::desc()->isDerivedFrom(walkerBefore));
    EXPECT_STREQ(leaving->name(), L"RxLeaving");
    // Deletion leaves the class's own ancestry readable: it was made under Animal and still says
    // so.
    EXPECT_TRUE(leaving->isDerivedFrom(Animal::desc()));
    EXPECT_EQ(leaving->create(), nullptr);
    // The extension was added under the old Walker descriptor. Neither that key nor the new one
    // finds it once the class is deleted.
    EXPECT_EQ(leaving->queryX(walkerBefore), nullptr);
    EXPECT_EQ(leaving->queryX(Walker::desc()), nullptr);

    // The name is free again, for another class.
    KoRxClass* const again = newKoRxClass(L"RxLeaving", L"Animal");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, leaving);
    EXPECT_FALSE(again->isDerivedFrom(leaving));
    EXPECT_FALSE(leaving->isDerivedFrom(again));
    EXPECT_EQ(korxClassDictionary()->at(L"RxLeaving"), again);
}

TEST_F(RxClassTest, CreationByNameCloneAndDefaults)
{
    auto* cls = dynamic_cast<KoRxClass*>(korxClassDictionary()->at(L"Dog"));
    ASSERT_EQ(cls, Dog::desc());
    std::unique_ptr<KoRxObject> made(cls->create());
    ASSERT_NE(Dog::cast(made.get()), nullptr);
    EXPECT_EQ(Animal::desc()->create(), nullptr);

    Dog three;
    three.legs = 3;
    std::unique_ptr<KoRxObject> copy(three.clone());
    ASSERT_NE(Dog::cast(copy.get()), nullptr);
    EXPECT_EQ(Dog::cast(copy.get())->legs, 3);
    // A class that does not copy, or cannot be created, does not clone.
    Animal animal;
    EXPECT_EQ(animal.clone(), nullptr);
    EXPECT_EQ(animal.copyFrom(&three), Kova::eNotApplicable);
    EXPECT_TRUE(three.isEqualTo(&three));
    // The copy has the same legs, 3, yet is not equal: without an override, equal contents do not
    // make two objects equal.
    EXPECT_FALSE(three.isEqualTo(copy.get()));
    EXPECT_EQ(three.comparedTo(copy.get()), KoRx::kNotOrderable);
}

TEST_F(RxClassTest, NewClassByNameAndRepeat)
{
    KoRxClass* a = newKoRxClass(L"RxTestStream", L"Animal", 70);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->myParent(), Animal::desc());
    EXPECT_EQ(a->proxyFlags(), 70);
    EXPECT_EQ(a->create(), nullptr);
    // A repeat with the same name and parent returns the existing descriptor, even though the
    // flags passed here are 0 and not 70.
    EXPECT_EQ(newKoRxClass(L"RxTestStream", L"Animal", 0), a);
    EXPECT_EQ(korxClassDictionary()->at(L"RxTestStream"), a);

    // An unknown parent makes the call fail with null and leaves no entry behind under the new
    // name.
    EXPECT_EQ(newKoRxClass(L"RxOrphan", L"NoSuchParent"), nullptr);
    EXPECT_EQ(korxClassDictionary()->at(L"RxOrphan"), nullptr);
    EXPECT_EQ(newKoRxClass(L"", L"KoRxObject"), nullptr);

    // A class with children cannot go; a leaf can, and its name is free again.
    KoRxClass* child = newKoRxClass(L"RxTestChild", L"RxTestStream");
    ASSERT_NE(child, nullptr);
    // The refusal leaves the class usable, and the order matters: the child has to go before its
    // parent can.
    EXPECT_FALSE(deleteKoRxClass(a));
    EXPECT_TRUE(deleteKoRxClass(child));
    EXPECT_TRUE(deleteKoRxClass(a));
    EXPECT_EQ(korxClassDictionary()->at(L"RxTestStream"), nullptr);
}

TEST_F(RxClassTest, EveryDefinedClassIsInTheDictionaryFromTheStart)
{
    std::set<std::wstring> names;
    std::unique_ptr<KoRxDictionaryIterator> it(korxClassDictionary()->newIterator());
    for (; !it->done(); it->next())
        names.insert(it->key());
    for (const wchar_t* n : {L"KoRxObject", L"KoRxClass", L"KoRxDictionary", L"KoRxService", L"Animal", L"Dog",
                             L"Walker", L"KoRxDynamicLinker"})
        EXPECT_TRUE(names.count(n)) << kohost::toUtf8(n);
}

TEST_F(RxClassTest, NameHeldByAnotherClassStopsTheHost)
{
    // Turns the host's abort into a KoHostAbort exception, so the test can catch it and read its
    // message.
    kohost::KoAbortInterceptor intercept;
    ASSERT_TRUE(deleteKoRxClass(Walker::desc()));
    // Takes the name while the C++ class has no descriptor. The next Walker::desc() has to
    // register again and finds the name held by a class that is not its own.
    ASSERT_NE(newKoRxClass(L"Walker", L"KoRxObject"), nullptr);
    try {
        Walker::desc();
        FAIL() << "no abort";
    } catch (const kohost::KoHostAbort& e) {
        EXPECT_EQ(e.message(), L"Class mismatch");
    }
}

TEST_F(RxClassTest, ProtocolExtensionsFollowTheParentChain)
{
    Walker generic(1), dogWalker(2);
    Dog dog;
    Animal animal;
    EXPECT_EQ(dog.queryX(Walker::desc()), nullptr);

    EXPECT_EQ(Animal::desc()->addX(Walker::desc(), &generic), nullptr);
    EXPECT_EQ(dog.queryX(Walker::desc()), &generic);
    EXPECT_EQ(animal.x(Walker::desc()), &generic);

    // The nearest class wins, and removing it uncovers the parent's again.
    EXPECT_EQ(Dog::desc()->addX(Walker::desc(), &dogWalker), nullptr);
    EXPECT_EQ(dog.queryX(Walker::desc()), &dogWalker);
    EXPECT_EQ(animal.queryX(Walker::desc()), &generic);
    // delX hands back the object it removed and does not delete it, so these locals can be added
    // again later. Both are detached by the end of the test.
    EXPECT_EQ(Dog::desc()->delX(Walker::desc()), &dogWalker);
    EXPECT_EQ(dog.queryX(Walker::desc()), &generic);

    // Replacing hands back the old object.
    EXPECT_EQ(Animal::desc()->addX(Walker::desc(), &dogWalker), &generic);
    EXPECT_EQ(Animal::desc()->delX(Walker::desc()), &dogWalker);
    EXPECT_EQ(Animal::desc()->delX(Walker::desc()), nullptr);
    EXPECT_EQ(dog.queryX(Walker::desc()), nullptr);
}

namespace {
// A registry entry that still looks things up while the host is torn down.
struct LateLooker : KoRxObject {
    // Static, so that what the destructor saw can still be read after the entry is destroyed.
    static KoRxDictionary* seenRegistry;
    static bool sawService;
    ~LateLooker() override
    {
        seenRegistry = korxSysRegistry();
        sawService = korxServiceDictionary() != nullptr && KoRxService::desc() != nullptr;
    }
};
KoRxDictionary* LateLooker::seenRegistry = nullptr;
bool LateLooker::sawService = false;
} // namespace

TEST_F(RxClassTest, HostResetStartsFromNothing)
{
    ASSERT_NE(newKoRxClass(L"RxEphemeral", L"Dog"), nullptr);
    KoRxDictionary* registry = korxSysRegistry();
    // The registry takes ownership of both entries, and resetting the host destroys them.
    registry->atPut(L"RxTestEntry", new Walker(5));
    registry->atPut(L"RxLateLooker", new LateLooker());
    kohost::KoHost::reset();
    // Only the address is compared; the old registry is gone by now and must not be dereferenced.
    EXPECT_EQ(LateLooker::seenRegistry, registry) << "teardown finds the dying registry, not a new one";
    EXPECT_TRUE(LateLooker::sawService);
    // Has to come before the lookups below, since they bring up a new host. It also shows that the
    // lookups made during teardown did not start one.
    EXPECT_FALSE(kohost::KoHost::exists());

    EXPECT_EQ(korxClassDictionary()->at(L"RxEphemeral"), nullptr);
    EXPECT_EQ(korxSysRegistry()->at(L"RxTestEntry"), nullptr);
    // Cached descriptors are looked up again in the new host, not reused.
    Dog dog;
    EXPECT_EQ(dog.isA(), korxClassDictionary()->at(L"Dog"));
    EXPECT_STREQ(dog.isA()->myParent()->name(), L"Animal");
    EXPECT_NE(korxSysRegistry()->at(KORX_SERVICE_DICTIONARY), nullptr);
    EXPECT_NE(korxDynamicLinker(), nullptr);
}

TEST(RxDictionaryTest, KeysReplaceRemoveAndFilter)
{
    kohost::KoHost::reset();
    KoRxDictionary caseless(true);
    auto* first = new Walker(1);
    EXPECT_EQ(caseless.atPut(L"Abc", first), nullptr);
    auto* second = new Walker(2);
    // Replacing hands the old object back to the caller, who must delete it. The entry keeps the
    // spelling of its first key, so keyOf still answers Abc after a put under ABC.
    EXPECT_EQ(caseless.atPut(L"ABC", second), first);
    delete first;
    EXPECT_EQ(caseless.at(L"abc"), second);
    EXPECT_EQ(caseless.numEntries(), 1u);
    EXPECT_EQ(caseless.keyOf(second), L"Abc");

    KoRxDictionary exact;
    exact.atPut(L"Abc", new Walker(3));
    EXPECT_EQ(exact.at(L"ABC"), nullptr);
    Walker unkeyed;
    // A null result means either a new key or a refusal, so the entry count is what tells them
    // apart. A refused object is not taken over, which is why a local can be passed here.
    EXPECT_EQ(exact.atPut(L"", &unkeyed), nullptr);
    EXPECT_EQ(exact.numEntries(), 1u) << "an empty key is refused";

    Walker loose;
    KoRxDictionary onlyAnimals(false, true, Animal::desc());
    EXPECT_FALSE(onlyAnimals.accepts(&loose));
    EXPECT_EQ(onlyAnimals.atPut(L"w", &loose), nullptr);
    EXPECT_EQ(onlyAnimals.numEntries(), 0u);
    onlyAnimals.atPut(L"d", new Dog());
    EXPECT_EQ(onlyAnimals.numEntries(), 1u);

    {
        KoRxDictionary twice;
        auto* shared = new Walker(9);
        twice.atPut(L"one", shared);
        twice.atPut(L"two", shared);
    } // deleted once (the sanitizers would see a second delete)

    // remove() gives up ownership as well as the entry, so the caller has to free the object. The
    // lookup ignores case here too.
    std::unique_ptr<KoRxObject> out(caseless.remove(L"aBc"));
    EXPECT_EQ(out.get(), second);
    EXPECT_EQ(caseless.numEntries(), 0u);
}

TEST(RxDictionaryTest, WalkInKeyOrderSurvivesRemoval)
{
    kohost::KoHost::reset();
    KoRxDictionary dict;
    for (const wchar_t* k : {L"c", L"a", L"d", L"b"})
        dict.atPut(k, new Walker());
    std::wstring seen;
    std::unique_ptr<KoRxDictionaryIterator> it(dict.newIterator());
    for (; !it->done(); it->next()) {
        seen += it->key();
        // At b both the current entry and the one after it are removed. The iterator then has no
        // object to give, and next() moves on to d, so c is never visited and the keys seen are a,
        // b, d.
        if (std::wstring(it->key()) == L"b") {
            delete dict.remove(L"b");
            delete dict.remove(L"c");
            EXPECT_EQ(it->object(), nullptr);
        }
    }
    EXPECT_EQ(seen, L"abd");
}

TEST(RxServiceTest, DependenciesAndRegistration)
{
    kohost::KoHost::reset();
    auto* svc = new KoRxService();
    EXPECT_TRUE(svc->unloadable());
    svc->addDependency();
    svc->addDependency();
    svc->removeDependency();
    EXPECT_FALSE(svc->unloadable());
    svc->removeDependency();
    // One removal more than was added: the count goes 0, 1, 2, 1, 0 and then stays at 0 instead of
    // turning negative.
    svc->removeDependency();
    EXPECT_EQ(svc->dependencyCount(), 0);

    KoRxDynamicLinker* linker = korxDynamicLinker();
    EXPECT_EQ(linker->registerService(L"RxTestService", svc), svc);
    EXPECT_TRUE(linker->isServiceRegistered(L"RxTestService"));
    EXPECT_EQ(korxServiceDictionary()->at(L"RxTestService"), svc);
    KoRxService other;
    // The null return leaves the first service in place under the name, as the lookup after it
    // confirms.
    EXPECT_EQ(linker->registerService(L"RxTestService", &other), nullptr) << "a taken name is refused";
    EXPECT_EQ(linker->findService(L"RxTestService"), svc);

    auto* kernel = KoRxKernel::cast(korxServiceDictionary()->at(L"KernelServices"));
    ASSERT_NE(kernel, nullptr);
    // The new dictionary belongs to the caller. Its class filter admits Dog objects, so a Walker
    // is turned down.
    std::unique_ptr<KoRxDictionary> d(kernel->newKoRxDictionary(false, true, Dog::desc()));
    Walker w;
    EXPECT_FALSE(d->accepts(&w));
}

// A session for the selection prompts: the module's application in this process, and a
// drawing of small test objects of a little class tree to pick and select.
#pragma once

#include "ModuleSession.h"
#include "KoText.h"
#include "kodb.h"
#include "kogi.h"
#include "korx.h"

#include <set>
#include <string>
#include <vector>

// A straight piece; the classes below differ only by their runtime class.
class PrTestShape : public KoDbEntity {
public:
    KORX_DECLARE(PrTestShape);
    KoGePoint3d from, to;
    bool worldDraw(KoGiWorldDraw* wd) override
    {
        wd->subEntityTraits().setSelectionMarker(1);
        KoGePoint3d pts[2] = {from, to};
        return wd->geometry().polyline(2, pts);
    }
};
class PrTestWall : public PrTestShape {
public:
    KORX_DECLARE(PrTestWall);
};
class PrTestCurtainWall : public PrTestWall {
public:
    KORX_DECLARE(PrTestCurtainWall);
};
class PrTestDoor : public PrTestShape {
public:
    KORX_DECLARE(PrTestDoor);
};
// A class the host registers without a DXF name.
class PrTestSketch : public PrTestShape {
public:
    KORX_DECLARE(PrTestSketch);
};

class SelPromptSession : public ModuleSession {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new object of class T from a to b in the current space, on layer (made when missing).
    template <class T> KoDbObjectId add(KoGePoint3d a, KoGePoint3d b, const wchar_t* layer = nullptr)
    {
        auto* s = new T;
        s->from = a;
        s->to = b;
        return append(s, layer);
    }
    KoDbObjectId append(PrTestShape* shape, const wchar_t* layer);
    KoDbObjectId layerId(const wchar_t* name, bool locked = false);
    // Edits in place: a door of a new block is checked out into the current space; its
    // clone there is the whole work set of the document's long transaction.
    KoDbObjectId checkOutDoor();
    void lockLayer(const wchar_t* name, bool locked);

    // One object of each test class across the view, from y = 0 up in steps of 5; the last
    // wall on the locked layer "Fixed".
    void addSampleObjects();
    // Model space holds a reference to block "Outer" at (100, 0); "Outer" a reference to
    // "Inner" at (0, 50); "Inner" a door from (0, 0) to (10, 0), seen at (100, 50)-(110, 50).
    void addNestedDoor();

public:
    KoDbObjectId wall, curtain, door, shape, lockedWall;
    KoDbObjectId innerBlock, outerBlock, nestedDoor, innerRef, outerRef;

protected:

    // The sample objects named by members.
    std::set<KoDbObjectId> samples(const std::vector<KoDbObjectId SelPromptSession::*>& members) const
    {
        std::set<KoDbObjectId> out;
        for (auto m : members)
            out.insert(this->*m);
        return out;
    }
    static std::set<KoDbObjectId> asSet(const KoDbObjectIdArray& a)
    {
        return std::set<KoDbObjectId>(a.asArrayPtr(), a.asArrayPtr() + a.length());
    }
    void queue(const std::vector<std::wstring>& replies)
    {
        for (const std::wstring& r : replies)
            input().push(r);
    }

    // A filter list of string items as "group text" lines.
    static std::vector<std::wstring> texts(const resbuf* rb)
    {
        std::vector<std::wstring> out;
        for (; rb; rb = rb->rbnext)
            out.push_back(std::to_wstring(rb->restype == KoRt::kDxf0 ? 0 : rb->restype) + L" " +
                          (rb->resval.rstring ? rb->resval.rstring : L""));
        return out;
    }

    static std::wstring pick(const KoDbObjectId& id) { return L"#" + id.handle().ascii(); }
    // The numbered messages of the module printed since the log was last cleared, as
    // "number" or "number:arg|arg".
    std::vector<std::wstring> moduleMessages() const;

private:
    bool m_started = false;
};

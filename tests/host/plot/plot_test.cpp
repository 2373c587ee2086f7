// PLOT puts what a layout shows on the page: read the PNG back and look where the ink is.
#include "../app/commands_fixture.h"

#include "KoText.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLayout.h"
#include "db/KoDbSortentsTable.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbSolid.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdSysVars.h"
#include "ed/jig/KoEdView.h"
#include "ed/jig/KoGiTransientManager.h"
#include "plot/KoPlot.h"
#include "gi/KoGiWorldDraw.h"

#include <cairo.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r = 255, g = 255, b = 255;
    bool white() const { return r > 240 && g > 240 && b > 240; }
    bool near(int R, int G, int B) const { return std::abs(r - R) < 60 && std::abs(g - G) < 60 && std::abs(b - B) < 60; }
};

// A PNG read back through cairo, addressed in the units of the plotted window.
class Page {
public:
    Page(const fs::path& png, double x0, double y0, double x1, double y1) : m_x0(x0), m_y0(y0), m_x1(x1), m_y1(y1)
    {
        cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            m_w = cairo_image_surface_get_width(s);
            m_h = cairo_image_surface_get_height(s);
            const int stride = cairo_image_surface_get_stride(s);
            const unsigned char* data = cairo_image_surface_get_data(s);
            m_px.resize(std::size_t(m_w) * m_h);
            for (int y = 0; y < m_h; ++y)
                for (int x = 0; x < m_w; ++x) {
                    std::uint32_t v;
                    std::memcpy(&v, data + y * stride + 4 * x, 4);
                    m_px[std::size_t(y) * m_w + x] = {int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
                }
        }
        cairo_surface_destroy(s);
    }
    bool ok() const { return m_w > 0; }
    int width() const { return m_w; }
    int height() const { return m_h; }
    Rgb at(double x, double y) const
    {
        const int px = std::clamp(int((x - m_x0) / (m_x1 - m_x0) * m_w), 0, m_w - 1);
        const int py = std::clamp(int((m_y1 - y) / (m_y1 - m_y0) * m_h), 0, m_h - 1);
        return m_px[std::size_t(py) * m_w + px];
    }
    // The box, in window units, of the pixels that match; false when none does.
    bool bounds(const std::function<bool(const Rgb&)>& match, double box[4]) const
    {
        int lo[2] = {m_w, m_h}, hi[2] = {-1, -1};
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                if (match(m_px[std::size_t(y) * m_w + x])) {
                    lo[0] = std::min(lo[0], x), lo[1] = std::min(lo[1], y);
                    hi[0] = std::max(hi[0], x), hi[1] = std::max(hi[1], y);
                }
        if (hi[0] < 0)
            return false;
        const double ux = (m_x1 - m_x0) / m_w, uy = (m_y1 - m_y0) / m_h;
        box[0] = m_x0 + lo[0] * ux;
        box[2] = m_x0 + (hi[0] + 1) * ux;
        box[1] = m_y1 - (hi[1] + 1) * uy;
        box[3] = m_y1 - lo[1] * uy;
        return true;
    }
    // Pixels that are not paper white.
    int inked(double x0, double y0, double x1, double y1) const
    {
        int n = 0;
        const double step = (m_x1 - m_x0) / m_w;
        for (double y = y0; y <= y1; y += step)
            for (double x = x0; x <= x1; x += step)
                n += !at(x, y).white();
        return n;
    }

private:
    double m_x0, m_y0, m_x1, m_y1;
    int m_w = 0, m_h = 0;
    std::vector<Rgb> m_px;
};

// An add-on object that draws per viewport: a cross only in the viewport it is told.
class PerViewportCross : public KoDbEntity {
public:
    KoDbObjectId onlyIn;
    KoGePoint3d at;
    bool worldDraw(KoGiWorldDraw*) override { return false; }
    void viewportDraw(KoGiViewportDraw* vd) override
    {
        if (vd->viewportObjectId() != onlyIn)
            return;
        const KoGePoint3d a[2] = {at + KoGeVector3d(-2, 0, 0), at + KoGeVector3d(2, 0, 0)};
        const KoGePoint3d b[2] = {at + KoGeVector3d(0, -2, 0), at + KoGeVector3d(0, 2, 0)};
        vd->geometry().polyline(2, a);
        vd->geometry().polyline(2, b);
    }
};

// Draws a line on paper, and a second line on the screen only.
class ScreenMarker : public KoDbEntity {
public:
    bool worldDraw(KoGiWorldDraw* wd) override
    {
        const KoGePoint3d paper[2] = {{0, 20, 0}, {100, 20, 0}}, screen[2] = {{0, 80, 0}, {100, 80, 0}};
        wd->geometry().polyline(2, paper);
        if (!wd->context()->isPlotGeneration())
            wd->geometry().polyline(2, screen);
        return true;
    }
};

class PlotTest : public CommandSession {
protected:
    void SetUp() override
    {
        CommandSession::SetUp();
        if (HasFatalFailure())
            return;
        dir = tempDir("plots");
    }

    KoDbObjectId layer(const wchar_t* name, std::int16_t color)
    {
        KoDbLayerTable* table = nullptr;
        EXPECT_EQ(db()->getLayerTable(table, KoDb::kForWrite), Kova::eOk);
        auto* rec = new KoDbLayerTableRecord;
        rec->setName(name);
        KoCmColor c;
        c.setColorIndex(color);
        rec->setColor(c);
        KoDbObjectId id;
        EXPECT_EQ(table->add(id, rec), Kova::eOk);
        rec->close();
        table->close();
        return id;
    }
    template <class F> void editLayer(KoDbObjectId id, F f)
    {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForWrite);
        ASSERT_EQ(rec.openStatus(), Kova::eOk);
        f(*rec);
    }
    KoDbObjectId append(KoDbObjectId block, KoDbEntity* e, KoDbObjectId onLayer = KoDbObjectId(), std::int16_t color = 256)
    {
        e->setDatabaseDefaults(db());
        // Half a millimetre: wider than a pixel, so the ink of a line fills whole pixels.
        e->setLineWeight(KoDb::kLnWt050);
        if (!onLayer.isNull())
            e->setLayer(onLayer);
        e->setColorIndex(color);
        return appendEntity(block, e);
    }
    KoDbObjectId block(const wchar_t* name) { return addBlock(name); }
    KoDbObjectId line(KoGePoint3d a, KoGePoint3d b, KoDbObjectId onLayer = KoDbObjectId(), std::int16_t color = 256)
    {
        return append(db()->modelSpaceId(), new KoDbLine(a, b), onLayer, color);
    }

    // Plots the window (x0,y0)-(x1,y1) of a layout to a PNG and reads it back.
    Page plotWindow(const std::wstring& layout, double x0, double y0, double x1, double y1,
                    const std::string& name = "p.png")
    {
        const fs::path out = dir / name;
        run(L"PLOT", {layout, L"Window", std::to_wstring(x0) + L"," + std::to_wstring(y0),
                      std::to_wstring(x1) + L"," + std::to_wstring(y1), kohost::fromUtf8(out.string())});
        return Page(out, x0, y0, x1, y1);
    }

    fs::path dir;
};

// A square window of a 100 x 100 drawing: black diagonal, orange solid, green circle.
TEST_F(PlotTest, GeometryPrintsWhereItIs)
{
    line({0, 0, 0}, {100, 100, 0}); // layer 0 is white: black on paper
    const KoDbObjectId solid =
        append(db()->modelSpaceId(), new KoDbSolid({60, 10, 0}, {90, 10, 0}, {60, 40, 0}, {90, 40, 0}));
    {
        KoDbObjectPointer<KoDbEntity> e(solid, KoDb::kForWrite);
        KoCmColor orange;
        orange.setRGB(230, 120, 0);
        e->setColor(orange);
    }
    append(db()->modelSpaceId(), new KoDbCircle({25, 75, 0}, KoGeVector3d::kZAxis, 10), layer(L"G", 3));

    const Page page = plotWindow(L"Model", 0, 0, 100, 100);
    ASSERT_TRUE(page.ok()) << log();
    EXPECT_EQ(page.width(), 1600);
    EXPECT_EQ(page.height(), 1600);

    double box[4];
    ASSERT_TRUE(page.bounds([](const Rgb& c) { return c.near(230, 120, 0); }, box));
    EXPECT_NEAR(box[0], 60, 0.3);
    EXPECT_NEAR(box[1], 10, 0.3);
    EXPECT_NEAR(box[2], 90, 0.3);
    EXPECT_NEAR(box[3], 40, 0.3);
    EXPECT_TRUE(page.at(75, 25).near(230, 120, 0)); // filled, not an outline

    ASSERT_TRUE(page.bounds([](const Rgb& c) { return c.near(0, 255, 0); }, box));
    EXPECT_NEAR(box[0], 15, 0.3);
    EXPECT_NEAR(box[1], 65, 0.3);
    EXPECT_NEAR(box[2], 35, 0.3);
    EXPECT_NEAR(box[3], 85, 0.3);
    EXPECT_TRUE(page.at(25, 75).white());

    for (double t = 2; t < 100; t += 7) {
        EXPECT_TRUE(page.at(t, t).near(0, 0, 0)) << t;
        EXPECT_TRUE(page.at(t, t + 2).white()) << t;
    }
    ASSERT_TRUE(page.bounds([](const Rgb& c) { return c.near(0, 0, 0); }, box));
    EXPECT_NEAR(box[0], 0, 0.3);
    EXPECT_NEAR(box[3], 100, 0.3);
}

// Where two things meet, the later one in the space's draw order covers the earlier one.
TEST_F(PlotTest, TheDrawOrderDecidesWhatCoversWhat)
{
    const KoDbObjectId red = layer(L"R", 1), blue = layer(L"B", 5);
    const KoDbObjectId first = line({0, 50, 0}, {100, 50, 0}, red);
    line({0, 50, 0}, {100, 50, 0}, blue);
    {
        const Page page = plotWindow(L"Model", 0, 0, 100, 100, "appended.png");
        ASSERT_TRUE(page.ok()) << log();
        EXPECT_TRUE(page.at(50, 50).near(0, 0, 255));
    }
    KoDbSortentsTable* order = nullptr;
    ASSERT_EQ(kodbGetSortentsTable(db()->modelSpaceId(), order, KoDb::kForWrite, true), Kova::eOk);
    ASSERT_EQ(order->moveToTop(KoDbObjectIdArray{first}), Kova::eOk);
    order->close();
    const Page page = plotWindow(L"Model", 0, 0, 100, 100, "sorted.png");
    ASSERT_TRUE(page.ok()) << log();
    EXPECT_TRUE(page.at(50, 50).near(255, 0, 0));
}

// Lineweights print at their width: 3.81 pixels per millimetre on the 420 mm page.
TEST_F(PlotTest, LineweightsPrintAtTheirWidth)
{
    const KoDbObjectId thin = line({0, 20, 0}, {100, 20, 0}), thick = line({0, 60, 0}, {100, 60, 0});
    for (auto [id, w] : {std::pair{thin, KoDb::kLnWt025}, std::pair{thick, KoDb::kLnWt200}}) {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForWrite);
        e->setLineWeight(w);
    }
    const Page page = plotWindow(L"Model", 0, 0, 100, 100);
    ASSERT_TRUE(page.ok()) << log();
    auto thickness = [&](double y) {
        int n = 0;
        for (double v = y - 3; v <= y + 3; v += 100.0 / 1600)
            n += !page.at(50, v).white();
        return n;
    };
    EXPECT_LE(thickness(20), 2);
    EXPECT_GE(thickness(60), 7);
    EXPECT_LE(thickness(60), 10);
}

// Extents frame what shows, with a narrow border; the page keeps the drawing's proportions.
TEST_F(PlotTest, ExtentsFrameWhatShows)
{
    line({10, 10, 0}, {210, 110, 0});
    const KoDbObjectId frozen = layer(L"F", 1);
    line({500, 500, 0}, {600, 600, 0}, frozen);
    editLayer(frozen, [](KoDbLayerTableRecord& l) { l.setIsFrozen(true); });
    const fs::path out = dir / "e.png";
    run(L"PLOT", {L"", L"", kohost::fromUtf8(out.string())});
    // 200 x 100 and a border of 2% of the long side all round: 208 x 108.
    const Page page(out, 6, 6, 214, 114);
    ASSERT_TRUE(page.ok()) << log();
    EXPECT_EQ(page.width(), 1600);
    EXPECT_EQ(page.height(), 831);
    double box[4];
    ASSERT_TRUE(page.bounds([](const Rgb& c) { return !c.white(); }, box));
    EXPECT_NEAR(box[0], 10, 0.5);
    EXPECT_NEAR(box[1], 10, 0.5);
    EXPECT_NEAR(box[2], 210, 0.5);
    EXPECT_NEAR(box[3], 110, 0.5);
}

// Extents wider and taller than a real holds have no proportion to keep: the page is square, not
// one pixel wide.
TEST_F(PlotTest, ExtentsBeyondEveryRealPlotOnASquarePage)
{
    line({-1e308, -1e308, 0}, {1e308, 1e308, 0});
    const fs::path out = dir / "huge.png";
    run(L"PLOT", {L"", L"", kohost::fromUtf8(out.string())});
    const Page page(out, 6, 6, 214, 114);
    ASSERT_TRUE(page.ok()) << log();
    EXPECT_EQ(page.width(), 1600);
    EXPECT_EQ(page.height(), 1600);
}

// A plot tells what draws that it is a plot: graphics for the screen only stay off the paper.
TEST_F(PlotTest, ScreenOnlyGraphicsDoNotPrint)
{
    append(db()->modelSpaceId(), new ScreenMarker);
    const Page page = plotWindow(L"Model", 0, 0, 100, 100);
    ASSERT_TRUE(page.ok()) << log();
    EXPECT_GT(page.inked(0, 19, 100, 21), 0);
    EXPECT_EQ(page.inked(0, 70, 100, 90), 0);
}

// Model space plots in the view it is seen in: turned a quarter, a wide drawing prints tall.
TEST_F(PlotTest, ModelSpacePlotsInTheCurrentView)
{
    line({0, 0, 0}, {200, 0, 0});
    line({0, 0, 0}, {0, 50, 0});
    kohost::KoGiViewFrame view = kohost::currentView();
    view.setFromDirection({100, 25, 0}, KoGeVector3d::kZAxis, std::acos(-1.0) / 2, 300, 300);
    kohost::setCurrentView(view);
    const fs::path out = dir / "turned.png";
    run(L"PLOT", {L"", L"", kohost::fromUtf8(out.string())});
    const Page page(out, 0, 0, 1, 1);
    ASSERT_TRUE(page.ok()) << log();
    EXPECT_EQ(page.height(), 1600);
    EXPECT_NEAR(page.width(), 1600 * 58.0 / 208.0, 2.0);
}

struct HiddenCase {
    const char* label;
    std::function<void(KoDbLayerTableRecord&)> edit;
};
void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.label; }

class HiddenLayers : public PlotTest, public ::testing::WithParamInterface<HiddenCase> {};

// What lies on a layer that is off, frozen or not plotted leaves no pixel, drawn
// directly or inside a block whose layer-0 parts take the reference's layer.
TEST_P(HiddenLayers, LeaveNoPixel)
{
    const KoDbObjectId hidden = layer(L"H", 5);
    line({0, 0, 0}, {50, 50, 0}, hidden);
    const KoDbObjectId b = block(L"B");
    append(b, new KoDbLine({0, 0, 0}, {40, 0, 0}), db()->layerZero());
    append(db()->modelSpaceId(), new KoDbBlockReference({0, 30, 0}, b), hidden);
    append(db()->modelSpaceId(), new KoDbCircle({80, 80, 0}, KoGeVector3d::kZAxis, 5));

    const Page before = plotWindow(L"Model", 0, 0, 100, 100, "before.png");
    ASSERT_TRUE(before.ok()) << log();
    EXPECT_GT(before.inked(0, 0, 55, 55), 0);
    EXPECT_GT(before.inked(0, 28, 45, 32), 0);

    editLayer(hidden, GetParam().edit);
    const Page after = plotWindow(L"Model", 0, 0, 100, 100, "after.png");
    ASSERT_TRUE(after.ok()) << log();
    EXPECT_EQ(after.inked(0, 0, 55, 55), 0);
    EXPECT_GT(after.inked(70, 70, 90, 90), 0); // the rest still prints
}

INSTANTIATE_TEST_SUITE_P(
    Plot, HiddenLayers,
    ::testing::Values(HiddenCase{"off", [](KoDbLayerTableRecord& l) { l.setIsOff(true); }},
                      HiddenCase{"frozen", [](KoDbLayerTableRecord& l) { l.setIsFrozen(true); }},
                      HiddenCase{"not_plotted", [](KoDbLayerTableRecord& l) { l.setIsPlottable(false); }}),
    [](const auto& info) { return std::string(info.param.label); });

// A block's parts: on layer 0 they take the reference's layer, "by block" its colour;
// parts on their own layer keep it, and show while the reference's layer is only off.
TEST_F(PlotTest, BlockPartsResolveAgainstTheReference)
{
    const KoDbObjectId red = layer(L"R", 1), cyan = layer(L"C", 4);
    const KoDbObjectId b = block(L"B");
    append(b, new KoDbLine({0, 10, 0}, {100, 10, 0}), db()->layerZero());      // by layer
    append(b, new KoDbLine({0, 30, 0}, {100, 30, 0}), db()->layerZero(), 0);   // by block
    append(b, new KoDbLine({0, 50, 0}, {100, 50, 0}), cyan);                   // its own layer
    append(db()->modelSpaceId(), new KoDbBlockReference({0, 0, 0}, b), red, 3); // green reference

    Page page = plotWindow(L"Model", 0, 0, 100, 60, "on.png");
    ASSERT_TRUE(page.ok()) << log();
    EXPECT_TRUE(page.at(50, 10).near(255, 0, 0));
    EXPECT_TRUE(page.at(50, 30).near(0, 255, 0));
    EXPECT_TRUE(page.at(50, 50).near(0, 255, 255));

    editLayer(red, [](KoDbLayerTableRecord& l) { l.setIsOff(true); });
    page = plotWindow(L"Model", 0, 0, 100, 60, "off.png");
    EXPECT_EQ(page.inked(0, 0, 100, 40), 0);
    EXPECT_TRUE(page.at(50, 50).near(0, 255, 255));

    editLayer(red, [](KoDbLayerTableRecord& l) {
        l.setIsOff(false);
        l.setIsFrozen(true);
    });
    page = plotWindow(L"Model", 0, 0, 100, 60, "frozen.png");
    EXPECT_EQ(page.inked(0, 0, 100, 60), 0);
}

// A paper layout: each viewport shows model space in its own view, clipped to its
// frame, without the layers frozen in it alone; add-on objects draw for each viewport.
TEST_F(PlotTest, ViewportsClipAndFreezeTheirOwnLayers)
{
    const KoDbObjectId blue = layer(L"BLUE", 5);
    line({-1000, 0, 0}, {1000, 0, 0}, blue);

    KoDbObjectId layoutId, sheet;
    ASSERT_EQ(kodbLayoutManager()->createLayout(L"Sheet", layoutId, sheet, db()), Kova::eOk);
    auto viewport = [&](double cx, double cy, double size) {
        auto* vp = new KoDbViewport;
        vp->setCenterPoint({cx, cy, 0});
        vp->setWidth(size);
        vp->setHeight(size);
        vp->setViewCenter({0, 0});
        vp->setViewHeight(size / 2); // two paper units per model unit
        return append(sheet, vp, db()->layerZero());
    };
    viewport(50, 50, 100); // the layout's own: the sheet
    const KoDbObjectId left = viewport(25, 50, 40), right = viewport(75, 50, 40);

    auto* cross = new PerViewportCross;
    cross->onlyIn = right;
    append(db()->modelSpaceId(), cross, {}, 1);

    Page page = plotWindow(L"Sheet", 0, 0, 100, 100, "both.png");
    ASSERT_TRUE(page.ok()) << log();
    auto blueAt = [&](double x) { return page.at(x, 50).near(0, 0, 255); };
    EXPECT_TRUE(blueAt(10));
    EXPECT_TRUE(blueAt(60));
    EXPECT_FALSE(blueAt(2));  // left of the left frame
    EXPECT_FALSE(blueAt(50)); // between the frames
    EXPECT_FALSE(blueAt(98));
    EXPECT_TRUE(page.at(5, 40).near(0, 0, 0)); // the frame, on white layer 0
    // The cross at the model origin: four model units across, eight on paper, in the right frame only.
    EXPECT_TRUE(page.at(75, 53).near(255, 0, 0));
    EXPECT_FALSE(page.at(25, 53).near(255, 0, 0));
    double box[4];
    ASSERT_TRUE(page.bounds([](const Rgb& c) { return c.near(255, 0, 0); }, box));
    EXPECT_NEAR(box[1], 46, 0.3);
    EXPECT_NEAR(box[3], 54, 0.3);

    {
        KoDbObjectPointer<KoDbViewport> vp(left, KoDb::kForWrite);
        KoDbObjectIdArray ids;
        ids.append(blue);
        ASSERT_EQ(vp->freezeLayersInViewport(ids), Kova::eOk);
    }
    page = plotWindow(L"Sheet", 0, 0, 100, 100, "frozen.png");
    EXPECT_FALSE(blueAt(10));
    EXPECT_TRUE(blueAt(60));

    // Frames on a layer that is off print without their border but with their view.
    const KoDbObjectId frames = layer(L"FRAMES", 7);
    for (KoDbObjectId id : {left, right}) {
        KoDbObjectPointer<KoDbEntity> vp(id, KoDb::kForWrite);
        vp->setLayer(frames);
    }
    editLayer(frames, [](KoDbLayerTableRecord& l) { l.setIsOff(true); });
    page = plotWindow(L"Sheet", 0, 0, 100, 100, "frames-off.png");
    EXPECT_TRUE(page.at(5, 40).white());
    EXPECT_TRUE(blueAt(60));
}

// A transient that draws only in the viewport it is told: green, four model units along y = -5.
class ViewportTransient : public KoGiDrawable {
public:
    KoDbObjectId onlyIn;
    bool isPersistent() const override { return false; }
    void setGsNode(KoGsNode*) override {}
    KoGsNode* gsNode() const override { return nullptr; }

protected:
    std::uint32_t subSetAttributes(KoGiDrawableTraits* traits) override
    {
        traits->setColor(3);
        return kKoGiDrawableNone;
    }
    bool subWorldDraw(KoGiWorldDraw*) override { return false; }
    void subViewportDraw(KoGiViewportDraw* vd) override
    {
        if (vd->viewportObjectId() != onlyIn)
            return;
        const KoGePoint3d pts[2] = {{-2, -5, 0}, {2, -5, 0}};
        vd->geometry().polyline(2, pts);
    }
};

// A plot run during a command shows what the screen shows over the sheet, each viewport's own.
TEST_F(PlotTest, WhatTheScreenShowsPrintsInTheViewportItIsShownIn)
{
    KoDbObjectId layoutId, sheet;
    ASSERT_EQ(kodbLayoutManager()->createLayout(L"Sheet", layoutId, sheet, db()), Kova::eOk);
    auto viewport = [&](double cx, double cy, double size) {
        auto* vp = new KoDbViewport;
        vp->setCenterPoint({cx, cy, 0});
        vp->setWidth(size);
        vp->setHeight(size);
        vp->setViewCenter({0, 0});
        vp->setViewHeight(size / 2); // two paper units per model unit
        return append(sheet, vp, db()->layerZero());
    };
    viewport(50, 50, 100);
    viewport(25, 50, 40);
    const KoDbObjectId right = viewport(75, 50, 40);
    run(L"LAYOUT", {L"Set", L"Sheet"});
    run(L"MSPACE");
    ASSERT_EQ(kohost::sysvarInt(L"CVPORT", 0), 2) << log();

    // A red vector drawn in the left viewport, a transient shown in both that draws in the right only.
    const kods_point from = {-2, 5, 0}, to = {2, 5, 0};
    ASSERT_EQ(koedGrDraw(from, to, 1, 0), KoRes::kNorm);
    ViewportTransient t;
    t.onlyIn = right;
    ASSERT_TRUE(kogiGetTransientManager()->addTransient(&t, kKoGiDirectShortTerm, 0, KoArray<int>()));

    for (bool onScreen : {true, false}) {
        kohost::KoPlotRequest request;
        request.layout = L"Sheet";
        request.window = true;
        request.corner1 = {0, 0, 0};
        request.corner2 = {100, 100, 0};
        request.output = kohost::fromUtf8((dir / "screen.png").string());
        request.onScreen = onScreen;
        ASSERT_EQ(kohost::plotDrawing(db(), request).status, Kova::eOk) << onScreen;
        const Page page(dir / "screen.png", 0, 0, 100, 100);
        ASSERT_TRUE(page.ok());
        // Thin lines, faded by anti-aliasing: found by their hue, where they are on the sheet.
        double red[4], green[4];
        ASSERT_EQ(page.bounds([](const Rgb& c) { return c.r - c.g > 60 && c.r - c.b > 60; }, red), onScreen);
        ASSERT_EQ(page.bounds([](const Rgb& c) { return c.g - c.r > 60 && c.g - c.b > 60; }, green), onScreen);
        if (!onScreen)
            continue;
        EXPECT_NEAR(red[0], 21, 0.5) << "the vector, in the left viewport";
        EXPECT_NEAR(red[2], 29, 0.5);
        EXPECT_NEAR((red[1] + red[3]) / 2, 60, 0.5);
        EXPECT_NEAR(green[0], 71, 0.5) << "the transient, in the right viewport only";
        EXPECT_NEAR(green[2], 79, 0.5);
        EXPECT_NEAR((green[1] + green[3]) / 2, 40, 0.5);
    }
    EXPECT_TRUE(kogiGetTransientManager()->eraseTransient(&t, KoArray<int>()));
}

// SVG and PDF come out well formed: the SVG parses, pdfinfo opens the PDF.
TEST_F(PlotTest, VectorFormatsAreWellFormed)
{
    line({0, 0, 0}, {100, 50, 0});
    run(L"TEXT", {L"10,20", L"5", L"0", L"Plotted text"});
    const fs::path svg = dir / "p.svg", pdf = dir / "p.PDF";
    run(L"PLOT", {L"", L"", kohost::fromUtf8(svg.string())});
    run(L"PLOT", {L"", L"", kohost::fromUtf8(pdf.string())});

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(svg.c_str())) << log();
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "svg");
    EXPECT_TRUE(root.find_node([](const pugi::xml_node& n) { return std::string(n.name()) == "path"; }));

    const std::string info = (dir / "info.txt").string();
    ASSERT_EQ(std::system(("pdfinfo '" + pdf.string() + "' > '" + info + "' 2>&1").c_str()), 0);
    std::ifstream in(info);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("Pages:");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(std::atoi(text.c_str() + at + 6), 1) << text;
}

struct BadCase {
    const char* label;
    std::vector<std::wstring> answers; // the output name is appended unless empty
    std::string output;
    std::wstring message;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

class BadPlots : public PlotTest, public ::testing::WithParamInterface<BadCase> {};

// Bad input says what is wrong and writes nothing.
TEST_P(BadPlots, SayWhyAndWriteNothing)
{
    const BadCase& c = GetParam();
    line({0, 0, 0}, {10, 10, 0});
    fs::create_directories(dir / "folder.png");
    std::vector<std::wstring> answers = c.answers;
    if (!c.output.empty())
        answers.push_back(kohost::fromUtf8((dir / c.output).string()));
    for (const std::wstring& a : answers)
        input().push(a);
    kohost::runCommandLine(L"PLOT");
    EXPECT_NE(log().find(c.message), std::wstring::npos) << log();
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"folder.png"});
}

INSTANTIATE_TEST_SUITE_P(
    Plot, BadPlots,
    ::testing::Values(BadCase{"unknown_layout", {L"Nowhere"}, "", L"no layout \"Nowhere\""},
                      BadCase{"unknown_extension", {L"", L""}, "p.bmp", L"must end in .png, .pdf or .svg"},
                      BadCase{"missing_folder", {L"", L""}, "none/p.png", L"does not exist"},
                      BadCase{"output_is_a_folder", {L"", L""}, "folder.png", L"it is a folder"},
                      BadCase{"window_without_area", {L"", L"W", L"1,1", L"1,5"}, "p.png", L"has no area"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlotTest, AnEmptyLayoutHasNothingToPlot)
{
    const fs::path out = dir / "empty.png";
    run(L"PLOT", {L"", L"", kohost::fromUtf8(out.string())});
    EXPECT_NE(log().find(L"shows nothing to plot"), std::wstring::npos) << log();
    EXPECT_FALSE(fs::exists(out));
}

} // namespace

// A graphics-system view: the view parameters of one viewport, the device it
// draws on and the models it shows.
#pragma once

#include "db/KoDbObjectId.h"
#include "gi/KoGiViewFrame.h"

#include <cstdint>
#include <vector>

class KoGiDrawable;
class KoGsModel;
class KoGsKernel;

// What a view is for: the viewport it shows (its number, 0 none, and its
// viewport object when it has one).
struct KoGsClientViewInfo {
    std::int32_t viewportId = 0;
    KoDbObjectId viewportObjectId;
};

// The surface a view draws on.
class KoGsDevice {
public:
    enum RendererType {
        kDefault = 0,
        kSoftware = 1,
        kSoftwareNewViewsOnly = 2,
        kFullRender = 3,
        kSelectionRender = 4,
    };
    void onSize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    RendererType rendererType() const { return m_renderer; }
    void setRendererType(RendererType type) { m_renderer = type; }

private:
    int m_width = 100;
    int m_height = 100;
    RendererType m_renderer = kDefault;
};

class KoGsView {
public:
    enum Projection { kParallel = 0, kPerspective = 1 };
    enum RenderMode {
        k2DOptimized = 0,
        kWireframe = 1,
        kHiddenLine = 2,
        kFlatShaded = 3,
        kGouraudShaded = 4,
        kFlatShadedWithWireframe = 5,
        kGouraudShadedWithWireframe = 6,
        kRealistic = 7,
    };

    KoGsView(const KoGsView&) = delete;
    KoGsView& operator=(const KoGsView&) = delete;
    virtual ~KoGsView();

    const KoGsClientViewInfo& getClientViewInfo() const { return m_info; }
    KoGsKernel* graphicsKernel() const { return m_kernel; }
    KoGsDevice* getDevice() { return &m_device; }
    const KoGsDevice* getDevice() const { return &m_device; }

    void setView(const KoGePoint3d& position, const KoGePoint3d& target, const KoGeVector3d& upVector,
                 double fieldWidth, double fieldHeight, Projection projection = kParallel);
    KoGePoint3d position() const { return m_frame.position(); }
    KoGePoint3d target() const { return m_frame.target(); }
    KoGeVector3d upVector() const { return m_frame.upVector(); }
    double fieldWidth() const { return m_frame.fieldWidth(); }
    double fieldHeight() const { return m_frame.fieldHeight(); }
    bool isPerspective() const { return m_frame.isPerspective(); }
    double lensLength() const { return m_frame.lensLength(); }
    void setLensLength(double length) { m_frame.setLensLength(length); }

    RenderMode mode() const { return m_mode; }
    void setMode(RenderMode mode);

    // World to eye, eye to normalised device ([-1, 1] square, perspective
    // included), normalised to pixels, their product, and the product with the
    // model transform of the object being drawn (identity here).
    KoGeMatrix3d viewingMatrix() const;
    KoGeMatrix3d projectionMatrix() const;
    KoGeMatrix3d screenMatrix() const;
    KoGeMatrix3d worldToDeviceMatrix() const;
    KoGeMatrix3d objectToDeviceMatrix() const;
    void getNumPixelsInUnitSquare(const KoGePoint3d& point, KoGePoint2d& pixelArea,
                                  bool includePerspective = true) const;

    // The models shown, through their root drawables.
    bool add(KoGiDrawable* sceneRoot, KoGsModel* model);
    bool erase(KoGiDrawable* sceneRoot);
    void eraseAll();
    std::vector<KoGsModel*> getModelList() const;

    // Redraw requests: invalidate marks the view stale; update redraws and
    // tells the graphics-system reactors, unless updates are ignored.
    void invalidate() { m_valid = false; }
    bool isValid() const { return m_valid; }
    void update();
    std::uint32_t updateCount() const { return m_updates; }
    void setUpdatesIgnored(bool ignored) { m_ignoreUpdates = ignored; }
    bool updatesIgnored() const { return m_ignoreUpdates; }
    // Drops what the view cached of its viewport's geometry (after a change of view direction).
    void invalidateCachedViewportGeometry();

    const kohost::KoGiViewFrame& frame() const;
    void setFrame(const kohost::KoGiViewFrame& frame);

private:
    friend class KoGsKernel;
    KoGsView(KoGsKernel* kernel, const KoGsClientViewInfo& info);

    struct Shown {
        KoGiDrawable* root;
        KoGsModel* model;
    };

    KoGsKernel* m_kernel;
    KoGsClientViewInfo m_info;
    KoGsDevice m_device;
    mutable kohost::KoGiViewFrame m_frame;
    RenderMode m_mode = k2DOptimized;
    std::vector<Shown> m_shown;
    bool m_valid = false;
    bool m_ignoreUpdates = false;
    std::uint32_t m_updates = 0;
};

/*
 * Holds one view's camera frame, its device size and the roots it shows, and builds the matrices
 * from world to pixels. Changes to the camera, mode or roots clear the valid flag, and update()
 * sets it again and tells the kernel's reactors. Each shown root counts as one use in its model,
 * given back on erase or when the view is destroyed.
 */
#include "gs/KoGsView.h"

#include "gs/KoGsManager.h"

#include <algorithm>

void KoGsDevice::onSize(int width, int height)
{
    // At least one pixel each way: a width of 0 would make the x scale of screenMatrix 0, and the
    // matrix could not be inverted.
    m_width = width > 0 ? width : 1;
    m_height = height > 0 ? height : 1;
}

KoGsView::KoGsView(KoGsKernel* kernel, const KoGsClientViewInfo& info) : m_kernel(kernel), m_info(info) {}

KoGsView::~KoGsView()
{
    eraseAll();
}

void KoGsView::setView(const KoGePoint3d& position, const KoGePoint3d& target, const KoGeVector3d& upVector,
                       double fieldWidth, double fieldHeight, Projection projection)
{
    m_frame.setView(position, target, upVector, fieldWidth, fieldHeight, projection == kPerspective);
    m_valid = false;
}

void KoGsView::setMode(RenderMode mode)
{
    if (mode != m_mode)
        m_valid = false;
    m_mode = mode;
}

const kohost::KoGiViewFrame& KoGsView::frame() const
{
    // The device's size is written into the frame on each read, so a resize shows without a call
    // to setFrame.
    m_frame.setScreenSize(m_device.width(), m_device.height());
    return m_frame;
}

void KoGsView::setFrame(const kohost::KoGiViewFrame& frame)
{
    m_frame = frame;
    // The device must take over the frame's size, or the next frame() would put the old size back.
    m_device.onSize(frame.screenWidth(), frame.screenHeight());
    m_valid = false;
}

KoGeMatrix3d KoGsView::viewingMatrix() const
{
    return frame().worldToEye();
}

KoGeMatrix3d KoGsView::projectionMatrix() const
{
    const kohost::KoGiViewFrame& f = frame();
    KoGeMatrix3d m;
    // Maps the field to -1..1: with a field width of 20, x = 10 becomes 1.
    m(0, 0) = 2.0 / f.fieldWidth();
    m(1, 1) = 2.0 / f.fieldHeight();
    if (f.isPerspective()) {
        // w = (d - z) / d: points at the target keep their size.
        const double d = f.position().distanceTo(f.target());
        // With d = 10, a point at z = 5 gets w = 0.5 and so appears twice as large.
        m(3, 2) = -1.0 / d;
        m(3, 3) = 1.0;
    }
    return m;
}

KoGeMatrix3d KoGsView::screenMatrix() const
{
    KoGeMatrix3d m;
    m(0, 0) = 0.5 * m_device.width();
    // Negative because pixel rows count downward: on 800 x 600, (-1, 1) goes to (0, 0) and (1, -1)
    // to (800, 600).
    m(1, 1) = -0.5 * m_device.height();
    m(0, 3) = 0.5 * m_device.width();
    m(1, 3) = 0.5 * m_device.height();
    return m;
}

KoGeMatrix3d KoGsView::worldToDeviceMatrix() const
{
    // Applied right to left: world to eye, eye to the -1..1 field, field to pixels.
    return screenMatrix() * projectionMatrix() * viewingMatrix();
}

KoGeMatrix3d KoGsView::objectToDeviceMatrix() const
{
    return worldToDeviceMatrix();
}

void KoGsView::getNumPixelsInUnitSquare(const KoGePoint3d& point, KoGePoint2d& pixelArea,
                                        bool includePerspective) const
{
    frame().pixelsPerUnit(point, pixelArea, includePerspective);
}

bool KoGsView::add(KoGiDrawable* sceneRoot, KoGsModel* model)
{
    if (!sceneRoot || !model)
        return false;
    for (const Shown& s : m_shown)
        if (s.root == sceneRoot)
            return false;
    m_shown.push_back({sceneRoot, model});
    model->addSceneGraphRoot(sceneRoot);
    m_valid = false;
    return true;
}

bool KoGsView::erase(KoGiDrawable* sceneRoot)
{
    auto it =
        std::find_if(m_shown.begin(), m_shown.end(), [&](const Shown& s) { return s.root == sceneRoot; });
    if (it == m_shown.end())
        return false;
    const Shown s = *it;
    // Removed before the model tells its reactors: one that erases the same root again gets false,
    // and the use is not given back twice.
    m_shown.erase(it);
    // The model may already be gone when the kernel tears down.
    if (!m_kernel || m_kernel->owns(s.model))
        s.model->eraseSceneGraphRoot(s.root);
    m_valid = false;
    return true;
}

void KoGsView::eraseAll()
{
    while (!m_shown.empty())
        erase(m_shown.back().root);
}

std::vector<KoGsModel*> KoGsView::getModelList() const
{
    std::vector<KoGsModel*> models;
    for (const Shown& s : m_shown)
        if (std::find(models.begin(), models.end(), s.model) == models.end())
            models.push_back(s.model);
    return models;
}

void KoGsView::update()
{
    if (m_ignoreUpdates)
        return;
    // Set before the reactors are told, so one that invalidates the view in response leaves it
    // invalid.
    m_valid = true;
    ++m_updates;
    if (m_kernel)
        m_kernel->fireViewWasUpdated(this, static_cast<int>(m_updates));
}

void KoGsView::invalidateCachedViewportGeometry()
{
    m_valid = false;
}

// An axis-aligned rectangle asked by two opposite corners, with a rubber rectangle while the
// second corner is dragged. The rectangle lies in the current UCS at the current elevation, or
// on the screen of the current viewport; the result is its four corners in world coordinates.
#pragma once

#include "Prompt/OxaKeywordArray.h"
#include "Prompt/OxaUiPromptPointDynamic.h"
#include "Prompt/OxaUiPromptSheet.h"
#include "ge/KoArray.h"
#include "ge/KoGePoint2d.h"

class KoDbPolyline;

class OXACORE_EXPORT OxaUiPromptRectangle : public OxaUiPromptSheet {
public:
    // 0 the current UCS moved to the current elevation; any other value the display
    // coordinates of the current viewport.
    using SelectionSpace = std::int32_t;
    static constexpr SelectionSpace kUcs = 0;
    static constexpr SelectionSpace kDisplay = 1;

    OxaUiPromptRectangle(const OxaRmCString& firstMessage, const OxaRmCString& secondMessage, SelectionSpace space);
    explicit OxaUiPromptRectangle(SelectionSpace space);
    ~OxaUiPromptRectangle() override;

    std::int8_t onOk(OxaUiPrompt* prompt) override;
    std::int8_t onDraw(OxaUiPrompt* prompt, OxaStreamKova* stream) override;

    int countCornerPnts() const { return m_corners.length(); }
    bool getFirstPnt(KoGePoint2d& point) const;
    bool getSecondPnt(KoGePoint2d& point) const;
    bool getRectangCenter(KoGePoint3d& center) const;
    bool getRectangCenter(KoGePoint2d& center) const;
    // The result: (xmin, ymin), (xmax, ymax), (xmax, ymin), (xmin, ymax) of the selection space
    // in world coordinates; empty until two distinct corners were taken.
    const KoArray<KoGePoint3d>& worldCorners() const { return m_worldCorners; }

    KoGePoint3d ucsToWcs(const KoGePoint3d& p) const { return m_ucsToWcs * p; }
    KoGePoint3d wcsToUcs(const KoGePoint3d& p) const { return m_wcsToUcs * p; }
    KoGePoint3d dcsToWcs(const KoGePoint3d& p) const { return m_dcsToWcs * p; }
    KoGePoint3d wcsToDcs(const KoGePoint3d& p) const { return m_wcsToDcs * p; }

    // A second corner is taken only farther than the minimum distance from the first; a third
    // never. Returns the corner count.
    int appendCorner(const KoGePoint2d& point, double minDistance);
    // With one corner appends, with two replaces the second; true with two.
    bool updateSecondCorner(const KoGePoint2d& point);
    int createRectangle();
    bool createNewRectangle();
    KoDbPolyline* createPline() const;
    int addRectangleVertex(double x, double y);
    int addRectangleVertex(const KoGePoint2d& point) { return addRectangleVertex(point.x, point.y); }
    static Kova::ErrorStatus appendVertex(KoDbPolyline* pline, const KoGePoint2d& point, double bulge = 0.0);
    static Kova::ErrorStatus appendVertex(KoDbPolyline* pline, double x, double y, double bulge = 0.0)
    {
        return appendVertex(pline, KoGePoint2d(x, y), bulge);
    }
    static bool plineIsValid(const KoDbPolyline* pline);
    void removeRectangle();
    void calculateRectangleWcsCorners();
    void drawRectangle(OxaStreamKova* stream);
    const KoDbPolyline* rubberRectangle() const { return m_rubber; }

    // The first-corner prompt's options; call setPromptKeywords() after filling them.
    OxaKeywordArray& optionKeywords() { return m_options; }
    void setPromptKeywords();
    void setCoordMatrix();

    OxaUiPromptPointDynamic& cornerPrompt() { return m_cornerPrompt; }
    SelectionSpace selectionSpace() const { return m_space; }

protected:
    // For sheets that work in the UCS only and bind their options to another resource module.
    OxaUiPromptRectangle(const OxaRmCString& firstMessage, const OxaRmCString& secondMessage,
                         const wchar_t* optionsModule);
    // The accepted point in the selection space; an empty rubber rectangle is made when there
    // is none. Returns true once two distinct corners are taken and the world corners are set.
    bool takeCorner();
    KoGePoint2d toSelectionSpace(const KoGePoint3d& world) const;
    const KoGeMatrix3d& spaceToWorld() const { return m_space == kUcs ? m_ucsToWcs : m_dcsToWcs; }

private:
    void init();

    OxaUiPromptPointDynamic m_cornerPrompt;
    KoGeMatrix3d m_ucsToWcs, m_wcsToUcs, m_dcsToWcs, m_wcsToDcs;
    KoDbPolyline* m_rubber = nullptr;
    KoArray<KoGePoint2d> m_corners = KoArray<KoGePoint2d>(0, 8);
    KoArray<KoGePoint3d> m_worldCorners = KoArray<KoGePoint3d>(0, 8);
    OxaKeywordArray m_options;
    OxaRmCString m_firstMessage;
    OxaRmCString m_secondMessage;
    SelectionSpace m_space;
};

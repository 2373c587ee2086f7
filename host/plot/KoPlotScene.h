// What a plot draws: the recordings of a layout, each with the view that maps
// it onto the page, and how a primitive shows (visible, colour, lineweight).
#pragma once

#include "db/KoDbObjectId.h"
#include "gi/KoGiRecorder.h"
#include "gi/KoGiViewFrame.h"
#include "plot/KoPlot.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class KoDbViewport;

namespace kohost {

// What a primitive looks like on paper, its traits resolved through the
// entities that enclose it.
struct KoPlotLook {
    bool visible = true;
    bool frozen = false; // hidden by a frozen layer (else by a layer off or not plotted)
    std::uint8_t r = 0, g = 0, b = 0;
    double lineWeightMm = 0.25;
};

// The drawing's layers as a plot reads them, kept while it runs.
class KoPlotLayers {
public:
    explicit KoPlotLayers(KoDbDatabase* db);
    // The look of a primitive; frozenInViewport lists the layers frozen in
    // the viewport that shows it (empty for paper space and model plots).
    KoPlotLook look(const KoGiPrimitive& p, const std::vector<KoDbObjectId>& frozenInViewport) const;
    // The colour a primitive is drawn in, its "by layer" and "by block" resolved (as on screen:
    // white stays white).
    KoCmColor color(const KoGiPrimitive& p) const;

private:
    struct Layer {
        bool hidden = false; // off, or not plotted
        bool frozen = false;
        KoCmColor color;
        KoDb::LineWeight weight = KoDb::kLnWtByLwDefault;
    };
    const Layer& layer(KoDbObjectId id) const;
    struct Resolved {
        KoDbObjectId layer;
        KoCmColor color;
        KoDb::LineWeight weight = KoDb::kLnWtByLwDefault;
        bool frozen = false;
    };
    Resolved resolve(const KoGiPrimitive& p, const std::vector<KoDbObjectId>& frozenInViewport) const;

    KoDbObjectId m_zero;
    mutable std::map<KoDbObjectId, Layer> m_cache;
};

// One recording and the view that puts it on the page; a viewport's content is
// clipped to its frame (device coordinates, y down).
struct KoPlotPass {
    KoGiRecording recording;
    KoGiViewFrame view;
    std::vector<KoDbObjectId> frozenLayers;
    bool clipped = false;
    double clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
};

struct KoPlotScene {
    int width = 0, height = 0; // device units
    double unitsPerMm = 1.0;
    KoPlotFormat format = KoPlotFormat::kPng;
    std::vector<KoPlotPass> passes;
};

// Builds the scene of the request's layout; on failure the result says why.
bool buildPlotScene(KoDbDatabase* db, const KoPlotRequest& request, KoPlotFormat format, KoPlotScene& scene,
                    KoPlotResult& result);

// Renders the scene with cairo into the bytes of a file of its format.
bool renderPlotScene(const KoPlotScene& scene, const KoPlotLayers& layers, std::string& bytes,
                     std::wstring& why);

} // namespace kohost

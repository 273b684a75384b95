// CViewScreen3DQRN: the 3D view of the family-QRN scan-area dialogs. The
// model's z axis is the turntable's axis (up). Besides the framework's
// camera and mouse modes it keeps the turntable angle (the sum of the
// 3-degree turns about z that horizontal mouse moves make), chooses the
// front and the top view with that angle kept, and draws the direction
// towards the sensor (top view), guide circles on the turntable and a
// radius ruler (top view), or a height ruler (front view), ticked down to
// hundredths of a millimetre or thousandths of an inch as the view is
// zoomed in. Rulers and circles are drawn with XOR so that they stay
// readable on any colour. The points of a preview scan are kept by the
// first area object.
#pragma once

#include "drivers/framework/view/ViewScreen3D.h"
#include "drivers/framework/view/rulers/RulerTicks.h"
#include "platform/ui/gdi/GdiObjects.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CViewScreen3DQRN : public CViewScreen3D {
public:
    // Degrees of one turn step of a drag.
    static constexpr float ROTATE_STEP = 3.0f;
    // Least length of a ruler spacing on the screen, in pixels.
    static constexpr double RULER_MIN_SPACING_PIXELS = 15.0;
    // Pixels between the rulers and the right edge of the view.
    static constexpr int RULER_RIGHT = 25;
    // The least pixels between a ruler's label and the right edge of the
    // view (the labels keep the rulers' gap from the ruler, CRulerLabels).
    static constexpr int RULER_LABEL_MARGIN = 3;
    static constexpr COLORREF RULER_COLOUR = 0x808080;
    static constexpr COLORREF SENSOR_COLOUR = 0x0000FF;

    explicit CViewScreen3DQRN(CWnd* dlg) : CViewScreen3D(dlg) {}

    // The sensor direction, circles and rulers of the view chosen, then
    // the axis symbol (after the subclass drew its areas).
    void DrawAreas(CDC* dc) override;
    // The framework's initialisation, then the label font and the camera
    // fitted to the machine.
    BOOL Init(CWnd* picture, const tagSCANMODEINFO* modeInfo, CScanParam* param, LPCTSTR firmware,
              BOOL metric) override;
    // 0 the front view, 1 the top view; both turned by the turntable angle,
    // then fitted and redrawn.
    void SetTopView(BOOL top) override;
    // Fits the view to the areas; in the front view the scene is then drawn
    // smaller, so that it ends left of the height ruler's ticks and nothing
    // it draws crosses the ruler's labels.
    BOOL FitView() override;
    // +3 degrees about z for a move to the left, -3 to the right, nothing
    // for a vertical move, whatever the move's length.
    void Rotate(C3DTransform* transform, const POINT* last, const POINT* now) override;
    // The guide circles of the model on the turntable.
    virtual void DrawGuideCircles(CDC* dc) = 0;

    // A preview point (model inches) added to the first area object, and
    // all of them cleared.
    void AddPreviewPoint(const float point[3]);
    void ClearPreviewPoints();

    float GetTurntableAngle() const { return m_fTurntableAngle; }

    // The ruler spacing (millimetres or inches) on an axis of the resolution
    // whose length on the screen, pixels(inches), first exceeds the least
    // spacing and the room its labels need; none for none.
    static RulerStep RulerSpacing(BOOL metric, int resolution,
                                  const std::function<double(double)>& pixels, double room = 0.0);
    // The spacings of the unit and the inches of a value of 1.
    static RulerStepTable SpacingTable(BOOL metric);
    // The ticks of a ruler over steps from..to of an axis of the resolution:
    // one every spacing from "from" upwards, each on the machine step
    // nearest its value, labelled 0, spacing, 2 x spacing... in the unit,
    // and when "to" is not on a tick an end mark labelled with its own value
    // (to / resolution inches, in millimetres when metric). Of the ticks
    // only those whose index (0 at "from") lies within "indices"; the end
    // mark always. None without a spacing.
    struct RulerTick {
        int64_t steps;
        double value;
        bool end;
    };
    static std::vector<RulerTick> RulerTicks(int64_t from, int64_t to, int resolution,
                                             const RulerStep& spacing, BOOL metric,
                                             TickRange indices = {0, INT64_MAX});
    // The most zoom in: where the gaps between the ticks of the finest
    // spacing the ruler of the view shown can take (height in the front
    // view, radius in the top view) span a third of the view's shorter
    // side, at most MOST_ZOOM_IN.
    float MostZoomIn() const override;
    // The x of a ruler in a view of the width whose widest label is that
    // wide: RULER_RIGHT from the right edge, or further left so that the
    // labels right of it keep RULER_LABEL_MARGIN from the edge.
    static int RulerX(int viewWidth, int widestLabel);

    // The radii (millimetres) of the model's guide circles.
    std::span<const int> GuideRadii() const;
    // The circles of radii (millimetres) at height 0, with XOR.
    void DrawCircles(CDC* dc, std::span<const int> radii);
    // The rulers, drawn with XOR. Over the view (clearOfPicture) the band
    // right of the ruler is cleared to the view's white first and the
    // labels keep clear of everything dc shows.
    void DrawHeightRuler(CDC* dc, bool clearOfPicture = false);
    void DrawRadiusRuler(CDC* dc, bool clearOfPicture = false);
    void DrawSensorLine(CDC* dc);

protected:
    // The pixel of a model point through the transform.
    static POINT ProjectWith(const C3DTransform& transform, const float model[3]);

    float m_fTurntableAngle = 0.0f;
    CFont m_RulerFont;

private:
    // One vertical ruler at RulerX: its line between the
    // pixels of two model points and its ticks, each at the pixel of a model
    // point with a label whole inside the view (CRulerLabels); an end label
    // is drawn only when its text is lower than its distance to the nearest
    // tick.
    struct RulerMark {
        float model[3];
        std::string text;
        bool end;
    };
    void DrawRuler(CDC* dc, const C3DTransform& transform, const float from[3], const float to[3],
                   const std::vector<RulerMark>& marks, bool clearOfPicture);
    // The height ruler's marks in the present view: its ticks in or near
    // the view and its end mark.
    std::vector<RulerMark> HeightMarks();
    // The indices of the ticks of a ruler every spacing from "from" (each
    // at(steps) in the model through the transform) that lie in or near
    // the view.
    TickRange VisibleIndices(const C3DTransform& transform, int64_t from, int resolution,
                             const RulerStep& spacing,
                             const std::function<void(int64_t steps, float out[3])>& at) const;
    // The marks of ticks of a spacing, each at(steps) in the model, labelled
    // to the spacing's decimals.
    std::vector<RulerMark>
    MarksOf(const std::vector<RulerTick>& ticks, const RulerStep& spacing,
            const std::function<void(int64_t steps, float out[3])>& at) const;
    // A text's size in the ruler font.
    CSize LabelSize(const std::string& text);
    // The pixels between ticks that labels one above the other need.
    double LabelRoom();
    // The width of the widest label of the marks in the ruler font.
    int WidestLabel(const std::vector<RulerMark>& marks);
    // Pixels kept free between the scene and the height ruler's ticks.
    static constexpr int SCENE_RULER_GAP = 2;
};

// CViewScreen3DVEK: the 3D head preview of the family-VEK set-area dialogs.
// Besides the framework's camera and mouse modes it keeps the table angle
// (the sum of the 3-degree turns about the machine's rotary axis, model X,
// that vertical mouse moves make), chooses the front and the top view with
// that angle kept, and draws rulers (X in the front view, Z in the top
// view) and the rotary axis as a red line. Rulers are drawn with XOR so
// that they stay readable on any colour. The planar and rotary previews
// derive from it.
#pragma once

#include "drivers/framework/view/ViewScreen3D.h"
#include "drivers/framework/view/rulers/RulerTicks.h"
#include "platform/ui/gdi/GdiObjects.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CAreaObject3DVEK;
class CRulerLabels;

class CViewScreen3DVEK : public CViewScreen3D {
public:
    // Degrees of one turn step.
    static constexpr float ROTATE_STEP = 3.0f;
    // Least length of a ruler step on the screen, in pixels.
    static constexpr double RULER_MIN_STEP_PIXELS = 30.0;
    // Pixels between the X ruler's baseline and the bottom of the view.
    static constexpr int X_RULER_BOTTOM = 17;
    // Colours of the rulers and of the axis line.
    static constexpr COLORREF RULER_COLOUR = 0x808080;
    static constexpr COLORREF AXIS_COLOUR = 0x0000FF;

    explicit CViewScreen3DVEK(CWnd* dlg) : CViewScreen3D(dlg) {}

    // The rulers, the axis symbol and the red axis line (after the
    // subclass drew its areas).
    void DrawAreas(CDC* dc) override;
    // The framework's initialisation, then the ruler font and the camera
    // fitted to the machine.
    BOOL Init(CWnd* picture, const tagSCANMODEINFO* modeInfo, CScanParam* param, LPCTSTR firmware,
              BOOL metric) override;
    // 0 the front view (the camera's own orientation), 1 the top view (90
    // degrees about Y, then 90 about X); both turned by the table angle,
    // then fitted. Any other value is only stored.
    void SetTopView(BOOL top) override;
    // +3 degrees about X for a move up, -3 for a move down, nothing for a
    // horizontal move, whatever the move's length.
    void Rotate(C3DTransform* transform, const POINT* last, const POINT* now) override;

    float GetTableAngle() const { return m_fTableAngle; }

    // The Z handle of every selected area to (x, y).
    void SetZUpperPoint(const int pt[2]);
    // Starts the Z-upper-limit measurement of the first selected area; 0
    // when no area is selected.
    BOOL StartZUpperQuery();
    // The Z handle's point of the first selected area; 0 when none is selected.
    BOOL GetZUpperPoint(int out[2]) const;

    // The step of a ruler (millimetres or inches as the unit flag says) on
    // an axis of the resolution whose length in pixels first exceeds the
    // least step length; none for none. pixels(inches) measures a length on
    // the screen.
    template <class Pixels>
    static RulerStep ChooseRulerStep(BOOL metric, int resolution, Pixels pixels);
    // The inches of a step value of 1 in the unit.
    static double InchesPerStepValue(BOOL metric);
    // The step values of the unit: millimetres, or inches.
    static RulerStepTable StepTable(BOOL metric);
    // The most zoom in: where the gaps between the ticks of the finest step
    // the ruler of the view shown can take (X in the front view, Z in the
    // top view) span a third of the view's shorter side, at most
    // MOST_ZOOM_IN.
    float MostZoomIn() const override;

    // The rulers of the two views, drawn with XOR: drawing one twice
    // leaves the picture as it was. Every label lies whole inside the view,
    // clear of the ruler, the axis symbol and the axis line, and, when
    // clearOfPicture, of everything dc shows already (GetRulerLayout tells
    // what was drawn).
    void DrawXRuler(CDC* dc, bool clearOfPicture = false);
    void DrawZRuler(CDC* dc, bool clearOfPicture = false);
    void DrawAxisLine(CDC* dc);
    // The X ruler's baseline: X_RULER_BOTTOM above the view's bottom, or
    // higher when its labels need the room. The band below it is the
    // ruler's: the front view draws nothing else there.
    int XRulerBase();

protected:
    // The family area at index; null for another kind of object.
    CAreaObject3DVEK* AreaVEK(int index) const;
    // The first selected family area; null when none is.
    CAreaObject3DVEK* FirstSelectedVEK() const;
    // Tells every area what the screen shows (front or top view, Z-upper
    // limit on or off) before the areas draw their handles.
    void PrepareHandles();

    // The pixel of a model point through the main camera.
    POINT ProjectModel(const float model[3]) const;
    // The ends of the red axis line of the view shown; false in neither view.
    bool AxisLinePixels(POINT ends[2]) const;

    float m_fTableAngle = 0.0f;
    CFont m_RulerFont;

private:
    // A ruler over steps first to last of an axis of the given resolution:
    // its ticks lie every step from first (labelled from 0), or, absolute,
    // at the multiples of the step (labelled with their values), each on
    // the machine step nearest its value; the tick of a step count lies at
    // model(steps); the step is chosen by pixels(inches) and the room its
    // labels need; tick() draws one tick and adds its label to the labels,
    // which are drawn after the last tick. A ruler along the screen's x only
    // (alongX) is not narrowed by its points' y.
    struct RulerSpec {
        int resolution;
        int64_t first;
        int64_t last;
        bool absolute;
        bool alongX;
        std::function<void(int64_t steps, float out[3])> model;
        std::function<double(double inches)> pixels;
        std::function<void(POINT tick, int64_t steps, const std::string& text)> tick;
    };
    // A tick of a ruler: its pixel, its steps and its label.
    struct RulerTick {
        POINT pixel;
        int64_t steps;
        std::string text;
    };
    // The ticks of the ruler with a step that lie in or near the view.
    std::vector<RulerTick> VisibleRulerTicks(const RulerSpec& spec, const RulerStep& step) const;
    void DrawRulerTicks(CDC* dc, CRulerLabels& labels, const RulerSpec& spec);
};

template <class Pixels>
RulerStep CViewScreen3DVEK::ChooseRulerStep(BOOL metric, int resolution, Pixels pixels) {
    return PickRulerStep(StepTable(metric), resolution, RULER_MIN_STEP_PIXELS, pixels);
}

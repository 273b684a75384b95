// The one check every ruler of the scan-area views is held to, whatever the
// view, the unit or the font: each label lies whole inside the view, beside
// its tick, three free pixels away from every ruler line and tick and apart
// from the other labels, and the picture the rulers were drawn on (white
// before) shows ink only on the recorded lines and inside the recorded
// labels, so the record tells what is on the screen. The fonts stand in for
// those the desktops of the six languages give the views' ruler font. The
// letters of the 3D views' axis symbol are checked like labels.
#pragma once

#include "PreviewPicture.h"
#include "ScanRecorder.h"

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/framework/ScanParam.h"
#include "drivers/framework/view/ViewScreen3D.h"
#include "drivers/framework/view/ViewScreenBase.h"
#include "drivers/framework/view/rulers/RulerLayout.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/gdi/GdiObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ruler_check {

// The free pixels between labels side by side that keep two numbers from
// reading as one: at least a narrow digit's width.
inline constexpr int kLeastGapAcross = 4;

// The labels' texts in their order along the rulers.
std::vector<std::string> Texts(const RulerLayout& layout);
// The view's rulers, drawn last on the white picture, hold the check.
void ExpectRulerHolds(const CViewScreenBase& view, const preview::CPicture& picture);

// The 3D view zoomed in about its centre, then moved a few pixels at a time
// so that ticks come to lie at every distance from the view's edges: the
// rulers draw(dc) draws hold the check in each.
void ExpectRulerHoldsZoomedAndMoved(CViewScreen3D& view, const std::function<void(CDC*)>& draw);

// The faults of a layout, one line each; none when it holds.
std::vector<std::string> LayoutFaults(const RulerLayout& layout);
// The rulers of a layout that cross the view over at least two thirds of
// its shorter side (twice the longest gap between ticks of the finest step
// the views let their zoom come to) and name fewer than two places: lines
// with fewer than two labels whose ticks lie on them, one line each.
std::vector<std::string> RulersWithoutTwoLabels(const RulerLayout& layout);
// The picture's pixels that are not white and lie neither within a pixel
// of a recorded line nor inside a recorded label, as text (at most a few).
std::vector<std::string> StrayInk(const RulerLayout& layout, const preview::CPicture& picture);

// The rulers of a layout alone on a white picture of the view's size, as
// the view drew them: the lines with a thin XOR pen and the labels through
// an XOR text layer in the font and colour.
void DrawRulersOf(const RulerLayout& layout, CFont* font, COLORREF colour,
                  preview::CPicture& picture);

// The labels that something the view draws crosses or covers: a border, a
// line or a handle. whole is the picture of the whole view, rulersAlone the
// rulers of the same layout drawn alone on white; the pixels of a label's
// rectangle that its text leaves alone show one colour in whole, and its
// text shows there; the view's frame along its edges may border a label.
// One line per label, naming it.
std::vector<std::string> CrossedLabels(const RulerLayout& layout, const preview::CPicture& whole,
                                       const preview::CPicture& rulersAlone);

// The letters of the 3D view's axis symbol that something the view draws
// crosses or covers (as CrossedLabels), in the whole view drawn as it shows.
std::vector<std::string> CrossedAxisLetters(CViewScreen3D& view);

// A ruler font: the face and height a view's labels are drawn in, and the
// languages whose desktops give it; no face keeps the view's own font.
struct RulerFont {
    const char* languages;
    const char* face;
    int height;
};
inline constexpr RulerFont kRulerFonts[] = {
    {"the view's own font", nullptr, 0},
    {"en fr it de es", "DejaVu Sans", -12},
    {"ja", "IPAGothic", -12},
    {"large", "DejaVu Sans", -16},
};

// A view screen whose ruler font the test chooses.
template <class Screen> class CRulerFontScreen : public Screen {
public:
    using Screen::Screen;
    void UseRulerFont(const RulerFont& font) {
        if (font.face != nullptr) {
            this->m_RulerFont.CreateFont(font.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                                         0, 0, 0, 0, font.face);
        }
    }
    CFont* RulerFont() { return &this->m_RulerFont; }
};

// Views over the picture of a scan-area dialog built from the current
// resource module's template, as the library builds it.
class CRulerDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The picture control of a new dialog of the template.
    CWnd* OpenPicture(UINT templateId);
    // A view of type Screen over the dialog's picture for the mode with one
    // area, in millimetres or inches, drawing its rulers in the font.
    template <class Screen, class Param>
    std::unique_ptr<CRulerFontScreen<Screen>>
    MakeScreen(UINT templateId, const tagSCANMODEINFO& mode, const tagSCAN_AREA& area, BOOL metric,
               const RulerFont& font, const char* firmware) {
        const std::vector<int32_t> block = MakeScanBlock({area});
        return MakeScreenOf<Screen, Param>(templateId, mode,
                                           reinterpret_cast<const tagSCAN_PARAM*>(block.data()),
                                           metric, font, firmware);
    }
    // The same with the parameter block given, or with the mode's default
    // block (its areas as a dialog first shows them) for none.
    template <class Screen, class Param>
    std::unique_ptr<CRulerFontScreen<Screen>>
    MakeScreenOf(UINT templateId, const tagSCANMODEINFO& mode, const tagSCAN_PARAM* block,
                 BOOL metric, const RulerFont& font, const char* firmware) {
        CWnd* picture = OpenPicture(templateId);
        m_info.Set(mode);
        m_param = std::make_unique<Param>(&m_info);
        if (block != nullptr) {
            m_param->SetBlock(block);
        } else {
            m_param->BuildDefault();
        }
        auto screen = std::make_unique<CRulerFontScreen<Screen>>(m_dialog.get());
        EXPECT_TRUE(screen->Init(picture, &m_info.GetConverted(), m_param.get(), firmware, metric));
        screen->UseRulerFont(font);
        return screen;
    }

    std::unique_ptr<CDialog> m_dialog;
    CScanModeInfo m_info;
    std::unique_ptr<CScanParam> m_param;
};

} // namespace ruler_check

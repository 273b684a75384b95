// What the benchmarks of the scan-area views share: an off-screen dialog
// with the picture control the views lie over (as large as the dialogs'),
// zoom clicks, and the redraw of a whole view into an off-screen picture of
// its size, timed, with the pixels it visits (RasterWork.h) per view's
// pixels as the counter "views".
#pragma once

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/framework/ScanParam.h"
#include "drivers/framework/view/ViewScreenBase.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/dialogs/DialogTemplate.h"
#include "platform/ui/gdi/RasterWork.h"
#include "platform/ui/virtualdc/VirtualDC.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

// The clicks of the zoom mode each zoomed benchmark makes before it times.
inline constexpr int kBenchZoomClicks = 40;

// An off-screen dialog with the picture control 1086 of the scan-area
// dialogs' size.
class CBenchPictureDialog {
public:
    CBenchPictureDialog() {
        ui::EnsureQtApplication();
        DialogTemplate layout;
        std::string error;
        ParseDialogTemplate("dialog 0 0 420 260\n"
                            "control static 1086 7 7 270 250 "
                            "WS_CHILD|WS_VISIBLE|SS_BLACKFRAME\n",
                            layout, error);
        m_dialog.SetTemplate(layout);
        m_dialog.Create(0);
    }
    ~CBenchPictureDialog() { m_dialog.DestroyWindow(); }
    CWnd* Dialog() { return &m_dialog; }
    CWnd* Picture() { return m_dialog.GetDlgItem(1086); }

private:
    CDialog m_dialog;
};

// A view of type Screen over the dialog's picture for the mode, with the
// areas a dialog first shows (the parameters' default block).
template <class Screen, class Param> struct CBenchView {
    CBenchView(const tagSCANMODEINFO& mode, const char* firmware, BOOL metric) {
        info.Set(mode);
        param = std::make_unique<Param>(&info);
        param->BuildDefault();
        screen.Init(dialog.Picture(), &info.GetConverted(), param.get(), firmware, metric);
    }
    CBenchPictureDialog dialog;
    CScanModeInfo info;
    std::unique_ptr<Param> param;
    Screen screen{dialog.Dialog()};
};

// Clicks of the zoom mode (set before) at the view-relative pixel.
inline void ZoomClicks(CViewScreenBase& view, POINT at, int clicks) {
    for (int i = 0; i < clicks; ++i) {
        int changed = 0;
        view.OnLButtonDown(MK_LBUTTON, at, &changed);
        view.OnLButtonUp(0, at, nullptr, &changed);
    }
}

// Times redraws of the whole view; the counter "views" is the pixels one
// redraw visits over the view's pixels.
inline void TimeRedraws(benchmark::State& state, CViewScreenBase& view) {
    const CRect& rect = view.GetViewRect();
    CDC reference;
    CVirtualDC picture;
    const RECT whole{0, 0, rect.Width() - 1, rect.Height() - 1};
    picture.Create(&reference, &whole);
    uint64_t work = 0;
    for (auto _ : state) {
        const uint64_t before = ui::RasterWorkOnThisThread();
        view.Draw(&picture);
        view.DrawAreas(&picture);
        work = ui::RasterWorkOnThisThread() - before;
    }
    state.counters["views"] =
        static_cast<double>(work) / (static_cast<double>(rect.Width()) * rect.Height());
}

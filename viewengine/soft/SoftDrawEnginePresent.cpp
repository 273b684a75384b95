// The software engine's presenting half: overlays on the composite image,
// the copy to the window or printer, fonts and snapshots.
#include "platform/geometry/3DTransform.h"
#include "platform/ui/gdi/BitmapInfo.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/virtualdc/VirtualDC.h"
#include "platform/ui/virtualdc/VirtualDibDC.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/3DGLView.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"
#include "viewengine/soft/SoftDrawEngine.h"
#include "viewengine/soft/SoftDrawEngine2D.h"

#include <cstring>
#include <new>

namespace {

// Starting selection style, which the view may overwrite through GetOverlayStyle before the
// selection is drawn.
constexpr tagGLVIEW_OVERLAY_STYLE kDefaultOverlayStyle{0x0000FF, 2, 3, 1};
// Set on the overlay drawer before any overlay is drawn; its background mode keeps overlay text
// from painting a box behind it.
constexpr tagGLVIEW_TEXT_STYLE kOverlayTextStyle{0, 0xA0A0A0, 0, GLVIEW_BK_TRANSPARENT};

// Writes the value's bytes lowest first, the byte order of the bitmap file fields: a DWORD of 54
// becomes 36 00 00 00. A negative LONG is sign-extended by the cast, so its low bytes are its
// two's-complement form.
template <class T> void PutLE(BYTE* at, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) {
        at[i] = static_cast<BYTE>(static_cast<uint64_t>(value) >> (8 * i));
    }
}

} // namespace

BOOL CGLViewSoftDrawEngine::Present(CDC* dc, CView* view, IGLViewVertexBufferCtrl* buffers,
                                    IGLViewScreenCtrl* screens, tagGLVIEW_LIGHTS* /*lights*/,
                                    const RECT* rect) {
    if (dc == nullptr || !m_pScene) {
        return FALSE;
    }
    const BOOL printing = dc->IsPrinting();
    // When printing or without a composite, overlays go straight onto the scene image and the
    // scene is copied out. Otherwise the scene is first copied into the composite, so the overlays
    // land on the copy and the scene stays without them.
    if (printing || !m_pComposite) {
        m_pTarget = m_pScene.get();
    } else {
        m_pScene->BlitAll(m_pComposite.get());
        m_pTarget = m_pComposite.get();
    }
    // A view that is not a C3DGLView gives a null pointer here; the selection overlay is then
    // still drawn, with the default style.
    auto* glView = dynamic_cast<C3DGLView*>(view);
    if (glView == nullptr || !glView->IsQuick()) {
        DrawSelectionOverlay(glView, buffers, screens);
    }
    CGLViewSoftDrawEngine2D drawer(this);
    drawer.SetTextStyle(&kOverlayTextStyle, nullptr);
    DrawOverlays(&drawer, dc, screens, glView);
    if (printing || !m_pComposite) {
        return m_pScene->BlitTo(dc, rect, SRCCOPY);
    }
    // The target goes back to the scene before the copy out, so later drawing lands in the scene
    // rather than the composite.
    m_pTarget = m_pScene.get();
    return m_pComposite->BlitTo(dc, rect, SRCCOPY);
}

void CGLViewSoftDrawEngine::DrawSelectionOverlay(C3DGLView* view, IGLViewVertexBufferCtrl* buffers,
                                                 IGLViewScreenCtrl* screens) {
    if (buffers == nullptr || screens == nullptr) {
        return;
    }
    tagGLVIEW_OVERLAY_STYLE style = kDefaultOverlayStyle;
    // Without a view the default style is used and drawing is on. A zero from the view turns off
    // only the selection; the clip is still set and cleared for each screen.
    const int draw = view != nullptr ? view->GetOverlayStyle(&style) : 1;
    CGLViewScreenIterator it(screens);
    while (it.HasNext()) {
        IGLViewScreen* screen = it.Next();
        if (screen == nullptr || !screen->IsVisible()) {
            continue;
        }
        // Each visible screen's buffers are drawn clipped to that screen's viewport, and the clip
        // is cleared before the next screen.
        SetClip(screen->GetTransform()->GetViewport());
        for (IGLViewVertexBuffer** b = buffers->Begin(); draw != 0 && b != buffers->End(); ++b) {
            if ((*b)->IsVisible()) {
                DrawSelection(*b, screen, &style);
            }
        }
        SetClip(nullptr);
    }
}

BOOL CGLViewSoftDrawEngine::CreateFont(CDC* dc, const tagGLVIEW_FONT_INFO* description,
                                       tagGLVIEW_FONT_INFO* out) {
    tagGLVIEW_FONT_INFO record{};
    if (description != nullptr) {
        record = *description;
    } else {
        // No description gives the System face at size 100, which CreatePointFont reads in tenths
        // of a point, that is 10 pt.
        record.size = 100;
        std::strncpy(record.faceName, "System", sizeof(record.faceName) - 1);
    }
    // Keeps the face name terminated even when a copied description filled the whole array.
    record.faceName[sizeof(record.faceName) - 1] = '\0';
    record.font = nullptr;
    auto* font = new (std::nothrow) CFont;
    // On failure the caller still gets the record, with a null font pointer, and FALSE.
    if (font == nullptr || !font->CreatePointFont(record.size, record.faceName, dc)) {
        delete font;
        *out = record;
        return FALSE;
    }
    LOGFONT lf{};
    font->GetLogFont(&lf);
    // Weight, italic and character set are carried from the record onto the LOGFONT read back from
    // the point font.
    lf.lfWeight = record.bold ? FW_BOLD : FW_DONTCARE;
    lf.lfItalic = record.italic ? 1 : 0;
    lf.lfCharSet = record.charSet;
    font->CreateFontIndirect(&lf);
    record.font = font;
    *out = record;
    return TRUE;
}

void CGLViewSoftDrawEngine::DeleteFont(tagGLVIEW_FONT_INFO* font) {
    // The pointer is cleared, so deleting the same record again does nothing.
    if (font != nullptr && font->font != nullptr) {
        delete font->font;
        font->font = nullptr;
    }
}

int CGLViewSoftDrawEngine::Snapshot(CDC* /*dc*/, void** image) {
    *image = nullptr;
    if (!m_pComposite) {
        return 0;
    }
    const int width = m_localRect.right - m_localRect.left;
    const int height = m_localRect.bottom - m_localRect.top;
    if (width <= 0 || height <= 0) {
        return 0;
    }
    // Window surfaces hold 32-bit pixels, which a snapshot stores as 24 bits.
    constexpr WORD kBits = 24;
    // Row length in bytes for 24-bit pixels, as DibStride gives it; the image takes one stride per
    // row.
    const DWORD stride = DibStride(width, kBits);
    const DWORD imageBytes = stride * static_cast<DWORD>(height);
    // A 14-byte file header, then a 40-byte info header. Their sum is also the pixel data offset
    // written at byte 10.
    constexpr DWORD kHeaderBytes = 14 + 40;
    const size_t total = kHeaderBytes + static_cast<size_t>(imageBytes);
    // Zero-filled, so header fields not written here, such as reserved bytes, image size,
    // resolution and palette counts, stay 0. The block comes from new[] and is handed to the
    // caller through image.
    auto* block = new BYTE[total]();
    PutLE<WORD>(block, 0x4D42); // "BM"
    PutLE<DWORD>(block + 2, static_cast<DWORD>(total));
    PutLE<DWORD>(block + 10, kHeaderBytes);
    BYTE* info = block + 14;
    PutLE<DWORD>(info, 40);
    PutLE<LONG>(info + 4, width);
    PutLE<LONG>(info + 8, height);
    PutLE<WORD>(info + 12, 1);
    PutLE<WORD>(info + 14, kBits);
    PutLE<DWORD>(info + 16, BI_RGB);
    BYTE* rows = block + kHeaderBytes;
    for (int y = 0; y < height; ++y) {
        // Composite row y goes to file row height - 1 - y: with a height of 3, row 0 is stored
        // last.
        BYTE* row = rows + static_cast<size_t>(height - 1 - y) * stride; // bottom-up
        for (int x = 0; x < width; ++x) {
            const COLORREF c = m_pComposite->GetPixel(x, y);
            row[3 * x] = GetBValue(c);
            row[3 * x + 1] = GetGValue(c);
            row[3 * x + 2] = GetRValue(c);
        }
    }
    *image = block;
    // The size counts headers and pixels; 0 with a null image means there is no composite or the
    // rectangle is empty.
    return static_cast<int>(total);
}

// The software engine on a small orthographic scene: background, points,
// segments, polylines, wire and hidden-line polygons, the scan-line renderer
// (coverage, depth order, transparency, culling), aborts, presenting and
// snapshots.
#include "SoftSceneFixture.h"

#include "platform/ui/QtApplication.h"
#include "platform/ui/windows/GuiThread.h"
#include "viewengine/engine/3DGLView.h"
#include "viewengine/engine/IDrawEngine2D.h"

namespace {

TEST_F(SoftEngineTest, GradientBackgroundStartsWithTheTopColourAndFillsEveryRow) {
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED, FALSE, FALSE, RGB(0, 0, 0), RGB(200, 100, 50)), 0);
    EXPECT_EQ(Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(99, 0), RGB(0, 0, 0));
    // n = 100 rows: row i = bottom x i / n.
    EXPECT_EQ(Pixel(50, 50), RGB(100, 50, 25));
    // Row 99 gives 200 x 99 / 100 = 198, then 99, then 49.5 truncated to 49, so the last row never
    // quite reaches the bottom colour.
    EXPECT_EQ(Pixel(50, 99), RGB(198, 99, 49));
    EXPECT_EQ(Pixel(99, 99), RGB(198, 99, 49));

    // Equal top and bottom colours fill all 100 x 100 pixels with that colour.
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED, FALSE, FALSE, kGreen, kGreen), 0);
    EXPECT_EQ(Count(kGreen), 100 * 100);
}

// Alpha 0.5 mixes blue over white to 255 x 0.5 = 127, truncated, in red and green, and 255 in
// blue. At size 4 or 5 the three dots, 60 apart, span 60 plus the size. Both sizes start size / 2
// left of 20, at 18.
TEST_F(SoftEngineTest, PointSizesAndHalfTransparentColour) {
    IGLViewVertexBuffer* points =
        AddBuffer(GLVIEW_PRIM_POINTS, {At(20, 20), At(50, 50), At(80, 80)}, kBlue);
    points->GetMaterialPtr()->colour[3] = 0.5f;
    points->SetLineWidthAndPointSize(1, 1);
    ASSERT_EQ(Render(GLVIEW_RENDER_WIREFRAME), 0);
    const COLORREF mixed = RGB(127, 127, 255);
    EXPECT_EQ(Count(mixed), 3);
    EXPECT_EQ(Pixel(20, 20), mixed);
    EXPECT_EQ(Pixel(50, 50), mixed);
    EXPECT_EQ(Pixel(80, 80), mixed);

    struct Case {
        int size;
        int extent;
    };
    for (const Case& c : {Case{4, 4}, Case{5, 5}}) {
        points->SetLineWidthAndPointSize(1, c.size);
        ASSERT_EQ(Render(GLVIEW_RENDER_WIREFRAME), 0);
        RECT box{};
        ASSERT_GT(Count(mixed, &box), 0);
        EXPECT_EQ(box.right - box.left + 1, 60 + c.extent) << c.size; // three dots, 60 apart
        EXPECT_EQ(box.left, 20 - c.size / 2) << c.size;
    }
}

// Segments take vertices in pairs, so five vertices draw two lines and the fifth is dropped. Each
// 20-unit line covers 20 pixels because its end pixel is not drawn.
TEST_F(SoftEngineTest, SegmentsDrawWholePairsOnly) {
    AddBuffer(GLVIEW_PRIM_SEGMENTS, {At(10, 10), At(30, 10), At(10, 20), At(30, 20), At(10, 30)},
              kRed);
    ASSERT_EQ(Render(GLVIEW_RENDER_WIREFRAME), 0);
    EXPECT_EQ(Count(kRed),
              2 * 20); // two lines of 20 pixels, the end pixel left out
    EXPECT_EQ(Pixel(10, 10), kRed);
    EXPECT_EQ(Pixel(30, 10), kWhite);
    EXPECT_EQ(Pixel(10, 30), kWhite); // the odd fifth vertex
}

TEST_F(SoftEngineTest, ClosedPolylineDrawsItsClosingLineExceptInQuickMode) {
    // A polygon buffer in render mode 3 stays polygons; a polyline stays a
    // polyline.
    AddBuffer(GLVIEW_PRIM_POLYLINES, {At(30, 30), At(70, 30), At(70, 70), At(30, 70)}, kRed,
              {{0, 1, 2, 3}}, TRUE);
    // Closed, the four 40-pixel sides give 160 pixels. In quick mode, the third Render argument,
    // the closing side is skipped, leaving 120.
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED), 0);
    EXPECT_EQ(Count(kRed), 4 * 40);
    EXPECT_EQ(Pixel(30, 50), kRed); // the closing edge on the left

    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED, FALSE, TRUE), 0);
    EXPECT_EQ(Count(kRed), 3 * 40);
    EXPECT_EQ(Pixel(30, 50), kWhite);
}

// Squares of half size 10 centred at -24.5 and 25.5 have 20-pixel sides, giving 80 outline pixels
// each. The blue one is built facing away, so wire frame draws it and hidden line removes it.
TEST_F(SoftEngineTest, WireFrameShowsBackFacesHiddenLineDoesNot) {
    AddSquare(-24.5f, 0.5f, 10, 0, kRed); // corners on pixel centres
    AddSquare(25.5f, 0.5f, 10, 0, kBlue, true);
    ASSERT_EQ(Render(GLVIEW_RENDER_WIREFRAME), 0);
    EXPECT_EQ(Count(kRed), 4 * 20);
    EXPECT_EQ(Count(kBlue), 4 * 20);
    EXPECT_EQ(Pixel(25, 50), kWhite); // outlines only

    ASSERT_EQ(Render(GLVIEW_RENDER_HIDDENLINE), 0);
    EXPECT_EQ(Count(kRed), 4 * 20);
    EXPECT_EQ(Count(kBlue), 0);
}

// Only the four corners are drawn, one pixel each at point size 1.
TEST_F(SoftEngineTest, PointModeDrawsPolygonCornersAsPoints) {
    AddSquare(0.5f, 0.5f, 10, 0, kRed)->SetLineWidthAndPointSize(1, 1);
    ASSERT_EQ(Render(GLVIEW_RENDER_POINTS), 0);
    EXPECT_EQ(Count(kRed), 4);
    EXPECT_EQ(Pixel(40, 59), kRed);
}

// One unit maps to one pixel with 0 at pixel 50, so the square from -10 to 10 fills columns and
// rows 40..59, which is 400 pixels.
TEST_F(SoftEngineTest, RenderedSquareCoversExactlyItsPixels) {
    AddSquare(0, 0, 10, 0, kRed);
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED), 0);
    RECT box{};
    const int n = Count(kRed, &box);
    EXPECT_EQ(box.left, 40);
    EXPECT_EQ(box.right, 59);
    EXPECT_EQ(box.top, 40);
    EXPECT_EQ(box.bottom, 59);
    EXPECT_EQ(n, 20 * 20);
}

// The legs are 80 units, so the area is 80 x 80 / 2 = 3200 pixels, give or take a row or column of
// edge pixels. Screen y grows downwards, so the right angle lies near pixel 10, 90.
TEST_F(SoftEngineTest, RenderedTriangleCoversItsInterior) {
    AddBuffer(GLVIEW_PRIM_POLYGONS, {{-40, -40, 0}, {40, -40, 0}, {-40, 40, 0}}, kRed, {{0, 1, 2}});
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED), 0);
    // Right-angled at the lower left: row r holds about r - 10 pixels.
    const int n = Count(kRed);
    EXPECT_NEAR(n, 80 * 80 / 2, 80);
    EXPECT_EQ(Pixel(15, 85), kRed);
    EXPECT_EQ(Pixel(85, 15), kWhite);
    EXPECT_EQ(Pixel(40, 60), kRed);
    EXPECT_EQ(Pixel(60, 40), kWhite);
}

// The blue square spans columns 40..79 and the red one 20..59. Where they overlap, blue wins by
// depth, leaving red only in columns 20..39 over 40 rows: 800 pixels.
TEST_F(SoftEngineTest, NearerOpaquePolygonWinsWhateverTheOrder) {
    AddSquare(10, 0, 20, 50, kBlue); // nearer (the eye is at z = 100)
    AddSquare(-10, 0, 20, 0, kRed);
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED), 0);
    EXPECT_EQ(Pixel(45, 50), kBlue);
    EXPECT_EQ(Pixel(35, 50), kRed);
    EXPECT_EQ(Pixel(75, 50), kBlue);
    EXPECT_EQ(Count(kRed), 20 * 40);
}

// Half-transparent blue over red gives 127 red and 127 blue. Over the white background it gives
// 127, 127, 255. Where nothing covers it, the opaque red square is drawn unchanged.
TEST_F(SoftEngineTest, TransparentNearerPolygonMixesOverTheFartherAndTheBackground) {
    IGLViewVertexBuffer* blue = AddSquare(10, 0, 20, 50, kBlue);
    blue->GetMaterialPtr()->diffuse[3] = 0.5f;
    AddSquare(-10, 0, 20, 0, kRed);
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED, TRUE), 0);
    EXPECT_EQ(Pixel(45, 50), RGB(127, 0, 127));   // half blue over red
    EXPECT_EQ(Pixel(75, 50), RGB(127, 127, 255)); // half blue over the white background
    EXPECT_EQ(Pixel(35, 50), kRed);
    // Every row of the mix is the same: no row reads the previous row's run as
    // its colour under.
    for (int y = 31; y < 70; ++y) {
        ASSERT_EQ(Pixel(75, y), RGB(127, 127, 255)) << y;
    }
}

// Culling removes the facing-away square before it can take part in depth, so it neither draws nor
// hides the red square behind it.
TEST_F(SoftEngineTest, CulledPolygonDoesNotHideThePolygonBehindIt) {
    AddSquare(0, 0, 20, 50, kBlue, true); // nearer but facing away
    AddSquare(0, 0, 10, 0, kRed);
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED_CULL), 0);
    EXPECT_EQ(Count(kRed), 20 * 20);
    EXPECT_EQ(Count(kBlue), 0);
}

// The 120-unit square overflows the image, yet it fills only columns and rows 0..98, which is 99 x
// 99 pixels, and column 99 stays background.
TEST_F(SoftEngineTest, RightmostViewportColumnIsNeverFilled) {
    AddSquare(0, 0, 60, 0, kRed); // larger than the screen
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED, FALSE, FALSE, kGreen, kGreen), 0);
    // The screen's clip leaves out the last row too, as the window copy does.
    for (int y = 0; y < 99; ++y) {
        EXPECT_EQ(Pixel(98, y), kRed) << y;
        EXPECT_EQ(Pixel(99, y), kGreen) << y;
    }
    EXPECT_EQ(Count(kRed), 99 * 99);
}

// A polygon buffer with a single vertex gives nothing to render, and drawing still returns 0 with
// only the background.
TEST_F(SoftEngineTest, EmptyRenderListSucceeds) {
    AddBuffer(GLVIEW_PRIM_POLYGONS, {{0, 0, 0}}, kRed);
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED, FALSE, FALSE, kGreen, kGreen), 0);
    EXPECT_EQ(Count(kGreen), 100 * 100);
}

// Type 7 is not among the primitive types drawn, so nothing appears in the material colour. The
// square vertex marker is still drawn in the marker's text colour.
TEST_F(SoftEngineTest, UnknownBufferTypeIsNotDrawnButItsMarkersAre) {
    IGLViewVertexBuffer* b = AddBuffer(7, {{0, 0, 0}}, kRed);
    tagGLVIEW_MARKER marker{};
    marker.kind = GLVIEW_MARKER_SQUARE;
    marker.size = 6;
    marker.style.textColour = kBlue;
    b->SetVertexMarker(0, &marker);
    b->SetMarkers(TRUE);
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED), 0);
    EXPECT_EQ(Count(kRed), 0);
    EXPECT_GT(Count(kBlue), 0);
}

// Resizing with the same reference DC keeps both image objects and their contents. A printing DC
// drops the composite, and the next screen DC builds it again.
TEST_F(SoftEngineTest, UnchangedViewportKeepsTheImages) {
    AddSquare(0, 0, 10, 0, kRed);
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED), 0);
    CVirtualDC* scene = Engine()->GetScene();
    CVirtualDC* composite = Engine()->GetComposite();
    Engine()->ResizeBuffers(&reference);
    EXPECT_EQ(Engine()->GetScene(), scene);
    EXPECT_EQ(Engine()->GetComposite(), composite);
    EXPECT_EQ(Pixel(50, 50), kRed);

    // A printer needs a DIB scene and no composite, even at the same size.
    CDC printer;
    printer.SetPrinting(TRUE);
    Engine()->ResizeBuffers(&printer);
    EXPECT_EQ(Engine()->GetComposite(), nullptr);
    Engine()->ResizeBuffers(&reference);
    EXPECT_NE(Engine()->GetComposite(), nullptr);
}

// The snapshot is a bitmap file of the composite: 14 + 40 = 54 header bytes, 'BM', pixel data at
// byte 54, width 200, height 100 and 24 bits per pixel. Rows of 200 x 3 = 600 bytes need no
// padding, so the file is 54 + 60000 bytes. Rows run bottom-up, with pixels stored blue, green,
// red.
TEST_F(SoftEngineTest, SnapshotIsABottomUp24BitBitmap) {
    const RECT viewport{0, 0, 200, 100};
    device.Resize(&viewport);
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED, FALSE, FALSE, kGreen, kGreen), 0);
    CVirtualDC window;
    ASSERT_TRUE(window.Create(&reference, &viewport));
    ASSERT_TRUE(Engine()->Present(&window, nullptr, nullptr, nullptr, nullptr, nullptr));
    // The pixel is set after Present, and the snapshot's top row shows it, so Snapshot reads the
    // composite as it stands now.
    Engine()->GetComposite()->SetPixel(0, 0, RGB(1, 2, 3));
    void* image = nullptr;
    const int size = Engine()->Snapshot(&reference, &image);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(size, 54 + 600 * 100);
    const BYTE* b = static_cast<const BYTE*>(image);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(b[10], 54);
    EXPECT_EQ(b[14], 40);
    EXPECT_EQ(b[18], 200);
    EXPECT_EQ(b[22], 100);
    EXPECT_EQ(b[28], 24);
    const BYTE* topRow = b + 54 + 600 * 99;
    EXPECT_EQ(topRow[0], 3);
    EXPECT_EQ(topRow[1], 2);
    EXPECT_EQ(topRow[2], 1);
    EXPECT_EQ(b[54 + 1], 255); // a green pixel of the bottom row
    // The caller owns the returned image and frees it with delete[].
    delete[] static_cast<BYTE*>(image);
}

// Present draws the selection in RGB(255, 0, 0) on the window copy only: a dot at the selected
// vertex and the edge between the selected vertices. The kept scene still shows green, and
// afterwards the engine's DC is the scene again.
TEST_F(SoftEngineTest, PresentDrawsTheSelectionOnTheCompositeOnly) {
    IGLViewVertexBuffer* b = AddBuffer(GLVIEW_PRIM_POLYLINES, {At(30, 50), At(70, 50)}, kGreen);
    b->GetVertexArray()->GetAt(0)->SetSelected(TRUE);
    b->GetVertexArray()->GetAt(1)->SetSelected(TRUE);
    ASSERT_EQ(Render(GLVIEW_RENDER_WIREFRAME), 0);
    CVirtualDC window;
    const RECT rect{0, 0, 99, 99};
    ASSERT_TRUE(window.Create(&reference, &rect));
    ASSERT_TRUE(
        Engine()->Present(&window, nullptr, Buffers(), device.GetScreenCtrl(), nullptr, nullptr));
    const COLORREF selection = RGB(255, 0, 0);
    EXPECT_EQ(window.GetPixel(30, 50), selection); // dot at the first vertex
    EXPECT_EQ(window.GetPixel(50, 50), selection); // the selected edge
    EXPECT_EQ(Pixel(50, 50), kGreen);              // the kept scene is untouched
    EXPECT_EQ(Engine()->GetDC(), Engine()->GetScene());
}

// Without a description, the font gets size 100 and face "System". A description with bold set
// gives weight 700, and deleting a font clears its pointer.
TEST_F(SoftEngineTest, FontsDefaultToTenPointSystem) {
    tagGLVIEW_FONT_INFO font{};
    ASSERT_TRUE(Engine()->CreateFont(&reference, nullptr, &font));
    EXPECT_EQ(font.size, 100);
    EXPECT_STREQ(font.faceName, "System");
    ASSERT_NE(font.font, nullptr);
    tagGLVIEW_FONT_INFO bold{};
    bold.size = 120;
    bold.bold = 1;
    std::strcpy(bold.faceName, "Sans");
    ASSERT_TRUE(Engine()->CreateFont(&reference, &bold, &bold));
    LOGFONT lf{};
    bold.font->GetLogFont(&lf);
    EXPECT_EQ(lf.lfWeight, 700);
    Engine()->DeleteFont(&font);
    Engine()->DeleteFont(&bold);
    EXPECT_EQ(bold.font, nullptr);
}

// Six hundred stacked squares, drawn threaded with transparency, keep the renderer busy long
// enough for Stop to interrupt it, and the draw body must then report 1. After all buffers are
// removed and one square is added, the next render gives exactly that square's 400 pixels, so the
// abort left nothing behind.
TEST_F(SoftEngineTest, AbortDuringTheRendererReturnsOneAndLeavesTheNextDrawingWhole) {
    ui::EnsureQtApplication();
    // Enough stacked faces that the drawing runs far longer than this thread
    // takes to stop it once it has begun.
    for (int i = 0; i < 600; ++i) {
        AddSquare(0, 0, 45, static_cast<float>(i) * 0.1f, i % 2 ? kRed : kBlue);
    }
    tagGLVIEW_DRAW_REQUEST request =
        ProjectedRequest(&reference, GLVIEW_RENDER_SHADED, kGreen, kGreen);
    request.threaded = TRUE;
    request.transparency = TRUE;
    ctrl.SetRequest(&request);
    Engine()->ResizeBuffers(&reference);
    ctrl.SetEngine(Engine());
    // The flags are reset before starting so that the wait and the result check see only this
    // drawing.
    g_softDrawing = false;
    g_softDrawResult = -1;
    ASSERT_EQ(ctrl.Start(RecordingDrawBody, IgnoreCompletion), 1);
    ASSERT_TRUE(PumpMessagesUntil([] { return g_softDrawing.load(); }, 60000));
    ctrl.Stop();
    EXPECT_EQ(g_softDrawResult.load(), 1);
    PumpPendingMessages();

    // The next drawing starts afresh and completes.
    Buffers()->Remove(nullptr);
    AddSquare(0, 0, 10, 0, kRed);
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED), 0);
    EXPECT_EQ(Count(kRed), 20 * 20);
}

// The half width along the turned x axis is sqrt(10 x 10 + 17.32 x 17.32) = 20. The face therefore
// projects to 20 columns by 40 rows, 800 pixels, and white lit at cos 60 = 0.5 gives 127.5,
// rounded to 128.
TEST_F(SoftEngineTest, ShadedColourFollowsTheAngleToTheLight) {
    // Turned 60 degrees about the y axis: the light falls in at cos 60 = 0.5.
    const float c = 10.0f, s = 17.320508f; // half width 20 along the turned x axis
    AddBuffer(GLVIEW_PRIM_POLYGONS, {{-c, -20, s}, {c, -20, -s}, {c, 20, -s}, {-c, 20, s}},
              RGB(255, 255, 255), {{0, 1, 2, 3}});
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED, FALSE, FALSE, kGreen, kGreen), 0);
    EXPECT_EQ(Pixel(50, 50), RGB(128, 128, 128));
    EXPECT_EQ(Count(RGB(128, 128, 128)), 20 * 40);
}

// Quick mode draws the rendered square as an outline only: the centre stays white, and at most
// four sides of 21 pixels are red.
TEST_F(SoftEngineTest, QuickModeDrawsRenderedPolygonsAsOutlines) {
    AddSquare(0, 0, 10, 0, kRed);
    ASSERT_EQ(Render(GLVIEW_RENDER_SHADED, FALSE, TRUE), 0);
    EXPECT_EQ(Pixel(50, 50), kWhite);
    EXPECT_GT(Count(kRed), 0);
    EXPECT_LE(Count(kRed), 4 * 21);
}

// In point mode the selection shows only as dots at the two selected vertices, with no edge drawn
// between them.
TEST_F(SoftEngineTest, SelectionInPointModeShowsDotsOnly) {
    IGLViewVertexBuffer* b = AddBuffer(GLVIEW_PRIM_POLYLINES, {At(30, 50), At(70, 50)}, kGreen);
    b->GetVertexArray()->GetAt(0)->SetSelected(TRUE);
    b->GetVertexArray()->GetAt(1)->SetSelected(TRUE);
    ASSERT_EQ(Render(GLVIEW_RENDER_POINTS), 0);
    CVirtualDC window;
    const RECT rect{0, 0, 99, 99};
    ASSERT_TRUE(window.Create(&reference, &rect));
    ASSERT_TRUE(
        Engine()->Present(&window, nullptr, Buffers(), device.GetScreenCtrl(), nullptr, nullptr));
    EXPECT_EQ(window.GetPixel(30, 50), kRed);
    EXPECT_EQ(window.GetPixel(70, 50), kRed);
    EXPECT_EQ(window.GetPixel(50, 50), kWhite); // no edge between them
}

// Printing needs no composite. Present sends the whole 100 x 100 DIB with its top-left at the
// rectangle's corner 20, 30. The square's centre therefore lands at 70, 80, and pixels outside the
// DIB keep the page's blue.
TEST_F(SoftEngineTest, PrintingRendersIntoADibAndSendsItToThePrinter) {
    AddSquare(0, 0, 10, 0, kRed);
    CVirtualDC printer;
    const RECT page{0, 0, 149, 149};
    ASSERT_TRUE(printer.Create(&reference, &page));
    printer.FillSolidRect(0, 0, 150, 150, kBlue);
    printer.SetPrinting(TRUE);
    tagGLVIEW_DRAW_REQUEST request =
        ProjectedRequest(&printer, GLVIEW_RENDER_SHADED, kWhite, kWhite);
    request.printing = TRUE;
    ctrl.SetRequest(&request);
    Engine()->ResizeBuffers(&printer);
    ASSERT_EQ(Engine()->GetComposite(), nullptr);
    ASSERT_EQ(Engine()->Draw3D(&ctrl), 0);
    const RECT at{20, 30, 21, 31}; // only the corner counts: the whole DIB is sent
    ASSERT_TRUE(Engine()->Present(&printer, nullptr, nullptr, nullptr, nullptr, &at));
    EXPECT_EQ(printer.GetPixel(20 + 50, 30 + 50), kRed);
    EXPECT_EQ(printer.GetPixel(20 + 5, 30 + 5), kWhite);
    EXPECT_EQ(printer.GetPixel(20 + 99, 30 + 99), kWhite); // the DIB's last row and column too
    EXPECT_EQ(printer.GetPixel(19, 29), kBlue);
}

// Without a DC the scene object exists but has no bitmap. The next resize with a DC creates the
// bitmaps of both the scene and the composite.
TEST_F(SoftEngineTest, ImagesMissedForLackOfADcAreMadeAtTheNextPaint) {
    Engine()->ResizeBuffers(nullptr);
    ASSERT_NE(Engine()->GetScene(), nullptr);
    EXPECT_FALSE(Engine()->GetScene()->HasBitmap());
    Engine()->ResizeBuffers(&reference);
    EXPECT_TRUE(Engine()->GetScene()->HasBitmap());
    EXPECT_TRUE(Engine()->GetComposite()->HasBitmap());
}

// A view that chooses the selection style and draws its own overlay.
class CHookView : public C3DGLView {
public:
    int drawSelection = 1;
    int overlays = 0;
    int GetOverlayStyle(tagGLVIEW_OVERLAY_STYLE* style) override {
        style->colour = kBlue;
        style->dotSize = 1;
        return drawSelection;
    }
    void Draw2DOverlay(IGLViewDrawEngine2D* drawer) override {
        drawer->Dot(5, 5, kGreen, 1);
        ++overlays;
    }
};

// When the view returns 1, the selected point gets a one-pixel blue dot over its 3-pixel red
// point, and the overlay is drawn. When it returns 0, the point stays red, but the overlay is
// still drawn.
TEST_F(SoftEngineTest, PresentAsksTheViewForTheSelectionStyleAndItsOverlay) {
    IGLViewVertexBuffer* b = AddBuffer(GLVIEW_PRIM_POINTS, {At(30, 50)}, kRed);
    b->SetLineWidthAndPointSize(1, 3);
    b->GetVertexArray()->GetAt(0)->SetSelected(TRUE);
    ASSERT_EQ(Render(GLVIEW_RENDER_WIREFRAME, FALSE, FALSE, kWhite, kWhite), 0);
    CHookView view;
    CVirtualDC window;
    const RECT rect{0, 0, 99, 99};
    ASSERT_TRUE(window.Create(&reference, &rect));
    ASSERT_TRUE(
        Engine()->Present(&window, &view, Buffers(), device.GetScreenCtrl(), nullptr, nullptr));
    EXPECT_EQ(window.GetPixel(30, 50), kBlue);
    EXPECT_EQ(window.GetPixel(31, 50), kRed); // the view's dot size 1 over the 3-pixel point
    EXPECT_EQ(window.GetPixel(5, 5), kGreen);
    EXPECT_EQ(view.overlays, 1);

    view.drawSelection = 0;
    ASSERT_TRUE(
        Engine()->Present(&window, &view, Buffers(), device.GetScreenCtrl(), nullptr, nullptr));
    EXPECT_EQ(window.GetPixel(30, 50), kRed);
    EXPECT_EQ(view.overlays, 2);
}

} // namespace

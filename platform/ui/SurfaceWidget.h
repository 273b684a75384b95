// Qt side of a plain window: a widget with its own drawing surface. Every DC
// of the window draws into the surface; a repaint first lets the window paint
// (WM_ERASEBKGND, WM_PAINT) and then shows the surface.
#pragma once

#include <QImage>
#include <QWidget>

class CWnd;

class SurfaceWidget : public QWidget {
public:
    explicit SurfaceWidget(QWidget* parent);

    QImage& Surface() { return m_surface; }
    // Asks for WM_ERASEBKGND before the next WM_PAINT.
    void RequestErase() { m_erasePending = true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitSurface();

    QImage m_surface;
    bool m_erasePending = true;
};

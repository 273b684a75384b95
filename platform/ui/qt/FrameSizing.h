// Layer-internal: the user dragging a frame's border. The window manager
// draws the border and runs the drag: the program sees only the frame's new
// sizes, while the mouse button stays down where the program does not see
// it. The first such size starts a sizing, the button's release ends it, and
// the frame hears WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE.
#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

namespace ui {

class FrameSizing : public QObject {
public:
    explicit FrameSizing(QWidget* frame);

    // The frame got a new size; bySystem: from the window manager, not
    // asked for by the program.
    void OnResize(bool bySystem);
    bool IsSizing() const { return m_bSizing; }

private:
    // While sizing: ends it once the buttons are up.
    void Poll();
    void Notify(unsigned message);

    QWidget* m_pFrame;
    QTimer m_poll;
    bool m_bSizing = false;
};

// Whether a mouse button is held down outside the program's sight (on the
// window manager's frame of a window): X is asked; without X, no. A test
// puts its own answer in place (null: the real one again).
bool PointerButtonHeldOutside();
void SetPointerButtonQuery(bool (*query)());

} // namespace ui

/*
 * Drives Qt widgets the way a user would, for the tests. A left click is sent as a press and a
 * release to the child under a point. A polling timer waits for the next visible message box, lets
 * a callback pick the standard button, and clicks that button.
 */
#include "UiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

// pos is in window coordinates. Both events go to the deepest child under pos, with pos remapped
// into that child's coordinates. If no child is there, they go to the window itself.
void ClickAt(QWidget* window, const QPoint& pos) {
    QWidget* target = window->childAt(pos);
    target = target != nullptr ? target : window;
    const QPointF local = target->mapFrom(window, pos);
    const QPointF global = window->mapToGlobal(QPointF(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void AnswerNextMessageBox(std::function<int(QMessageBox& box)> look) {
    // The timer is parented to the application, so it outlives this call. It polls every 10 ms
    // until a visible box shows up, then stops and deletes itself, so it answers exactly one box.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, look = std::move(look)] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box != nullptr && box->isVisible()) {
                timer->stop();
                timer->deleteLater();
                const int button = look(*box);
                box->button(static_cast<QMessageBox::StandardButton>(button))->click();
                return;
            }
        }
    });
    timer->start(10);
}

#include "platform/ui/WindowImage.h"

#include "platform/ui/Wnd.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

BOOL SaveWindowImage(const CWnd& wnd, LPCSTR pngPath) {
    QWidget* widget = wnd.GetWidget();
    if (widget == nullptr || pngPath == nullptr) {
        return FALSE;
    }
    const QPixmap picture = widget->grab();
    return !picture.isNull() && picture.save(QString::fromUtf8(pngPath), "PNG");
}

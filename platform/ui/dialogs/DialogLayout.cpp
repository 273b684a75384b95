#include "platform/ui/dialogs/DialogLayout.h"

#include "platform/ui/qt/DialogUnits.h"
#include "platform/ui/qt/GroupBoxWidget.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// The height templates give a closed combo box: the rest of a combo box's
// rectangle is its drop-down list.
constexpr int kClosedComboHeight = 12;

std::string SizeText(const QSize& size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// What a text needs and the room its control leaves it, in pixels.
struct TextRoom {
    QString text;
    QSize needed;
    QSize room;
};

QSize MnemonicTextSize(const QWidget& widget, const QString& text) {
    return widget.fontMetrics().size(Qt::TextShowMnemonic, text);
}

// The room a style leaves for the label of a button of the kind element names.
QSize ButtonContents(const QAbstractButton& button, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = button.rect();
    option.text = button.text();
    return button.style()->subElementRect(element, &option, &button).size();
}

// The room, in pixels across, a style keeps between a push button's label
// and its frame, on both sides together.
int PushButtonPadding(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    return button.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
}

// The caption of a picture button is replaced by the picture its dialog sets;
// an owner-drawn button draws what it likes.
std::optional<TextRoom> ButtonText(const QAbstractButton& button, DWORD style) {
    if (button.text().isEmpty() || (style & (BS_ICON | BS_BITMAP)) != 0 ||
        (style & BS_TYPEMASK) == BS_OWNERDRAW) {
        return std::nullopt;
    }
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
        element = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(&button) != nullptr) {
        element = QStyle::SE_RadioButtonContents;
    }
    QSize needed = MnemonicTextSize(button, button.text());
    if (element == QStyle::SE_PushButtonContents) {
        // A push button's label keeps the style's padding from its frame, as
        // the button's own size hint does: a label that reaches the frame
        // reads as cut off.
        needed.rwidth() += PushButtonPadding(button);
    }
    return TextRoom{button.text(), needed, ButtonContents(button, element)};
}

// A static wraps its text at word breaks; a word longer than the line is cut.
std::optional<TextRoom> LabelText(const QLabel& label) {
    if (label.text().isEmpty()) {
        return std::nullopt;
    }
    const QRect room = label.contentsRect();
    // A label with a buddy shows its '&' as the underlined access key.
    const int mnemonic = label.buddy() != nullptr ? Qt::TextShowMnemonic : 0;
    const QRect needed = label.fontMetrics().boundingRect(
        QRect(0, 0, room.width(), INT_MAX / 2),
        Qt::TextWordWrap | mnemonic | static_cast<int>(label.alignment()), label.text());
    return TextRoom{label.text(), needed.size(), room.size()};
}

std::optional<TextRoom> EditText(const QLineEdit& edit, DWORD style) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    const QSize room =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).size();
    QSize needed(0, edit.fontMetrics().height());
    if ((style & ES_AUTOHSCROLL) == 0) {
        needed.setWidth(edit.fontMetrics().horizontalAdvance(edit.text()));
    }
    return TextRoom{edit.text(), needed, room};
}

std::optional<TextRoom> ComboText(const QComboBox& combo) {
    return TextRoom{combo.currentText(), QSize(0, combo.sizeHint().height()), combo.size()};
}

std::optional<TextRoom> TextRoomOf(const QWidget& widget, DWORD style) {
    if (const auto* box = dynamic_cast<const ui::GroupBoxWidget*>(&widget)) {
        if (box->title().isEmpty()) {
            return std::nullopt;
        }
        return TextRoom{box->title(), box->CaptionRect().size(),
                        QSize(box->CaptionRoom(), box->CaptionRect().height())};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        return ButtonText(*button, style);
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return LabelText(*label);
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        return EditText(*edit, style);
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        return ComboText(*combo);
    }
    return std::nullopt;
}

// The rectangle a control covers in the template: a spin that attaches to
// its buddy lies inside the buddy's rectangle, a combo box's list is not
// part of it.
CRect TemplateRectOf(const DialogTemplate& t, size_t index) {
    const DialogControlTemplate& c = t.controls[index];
    CRect rect = c.rect;
    if (c.className == "spin" && (c.style & UDS_AUTOBUDDY) && index > 0) {
        rect = t.controls[index - 1].rect;
    } else if (c.className == "combobox") {
        rect.bottom = rect.top + std::min(rect.Height(), kClosedComboHeight);
    }
    return rect;
}

// The part of a dialog's client area that controls may take: all of it for a
// strip that sits inside a window (a child template), else all but the margin
// along the edges.
QRect ControlArea(const DialogTemplate& t, const QRect& client) {
    if ((t.style & WS_CHILD) != 0) {
        return client;
    }
    const QSize margin =
        ui::DialogRectToPixels(CRect(0, 0, kDialogEdgeMarginUnits, kDialogEdgeMarginUnits),
                               ui::BaseUnitsOf(ui::DialogFontOf(t)))
            .size();
    return client.adjusted(margin.width(), margin.height(), -margin.width(), -margin.height());
}

std::string PlaceText(const QRect& geometry, const QRect& area) {
    return "at " + std::to_string(geometry.x()) + "," + std::to_string(geometry.y()) + " size " +
           SizeText(geometry.size()) + " in " + SizeText(area.size()) + " at " +
           std::to_string(area.x()) + "," + std::to_string(area.y());
}

bool Overlap(const CRect& a, const CRect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

} // namespace

std::vector<DialogLayoutProblem> CheckDialogLayout(const CDialog& dialog) {
    std::vector<DialogLayoutProblem> problems;
    const DialogTemplate* t = dialog.GetDialogTemplate();
    QWidget* dialogWidget = ui::WidgetOf(&dialog);
    if (t == nullptr || dialogWidget == nullptr) {
        return problems;
    }
    dialogWidget->ensurePolished();
    const QRect client(QPoint(0, 0), dialogWidget->size());
    const QRect controlArea = ControlArea(*t, client);
    std::vector<QWidget*> widgets(t->controls.size(), nullptr);
    for (size_t i = 0; i < t->controls.size(); ++i) {
        widgets[i] = ui::WidgetOf(dialog.GetTemplateControl(i));
    }
    for (size_t i = 0; i < widgets.size(); ++i) {
        QWidget* widget = widgets[i];
        if (widget == nullptr) {
            continue;
        }
        widget->ensurePolished();
        const int index = static_cast<int>(i);
        const QRect geometry = widget->geometry();
        if (!client.contains(geometry)) {
            problems.push_back(
                {DialogLayoutProblem::OutsideDialog, index, -1, PlaceText(geometry, client)});
        } else if (!controlArea.contains(geometry)) {
            problems.push_back(
                {DialogLayoutProblem::AtDialogEdge, index, -1, PlaceText(geometry, controlArea)});
        }
        if (const auto text = TextRoomOf(*widget, t->controls[i].style)) {
            if (text->needed.width() > text->room.width() ||
                text->needed.height() > text->room.height()) {
                problems.push_back({DialogLayoutProblem::TextDoesNotFit, index, -1,
                                    "\"" + text->text.toStdString() + "\" needs " +
                                        SizeText(text->needed) + " px, has " +
                                        SizeText(text->room)});
            }
        }
        for (size_t j = i + 1; j < widgets.size(); ++j) {
            if (widgets[j] == nullptr || Overlap(TemplateRectOf(*t, i), TemplateRectOf(*t, j)) ||
                !geometry.intersects(widgets[j]->geometry())) {
                continue;
            }
            const QRect common = geometry.intersected(widgets[j]->geometry());
            problems.push_back({DialogLayoutProblem::ControlsOverlap, index, static_cast<int>(j),
                                "by " + SizeText(common.size()) + " px"});
        }
    }
    return problems;
}

std::string DescribeLayoutProblem(const DialogTemplate& t, const DialogLayoutProblem& problem) {
    auto name = [&](int index) {
        if (index < 0 || index >= static_cast<int>(t.controls.size())) {
            return std::string("?");
        }
        const DialogControlTemplate& c = t.controls[index];
        return c.className + " " + std::to_string(c.id);
    };
    static const char* const kinds[] = {"text does not fit", "controls overlap",
                                        "outside the dialog", "at the dialog's edge"};
    std::string text = std::string(kinds[problem.kind]) + ": " + name(problem.control);
    if (problem.other >= 0) {
        text += " and " + name(problem.other);
    }
    return text + " " + problem.detail;
}

#include "platform/ui/dialogs/DialogLayout.h"

#include "platform/ui/qt/ButtonMetrics.h"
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

// The room a style leaves for the label of a button of the kind element
// names, in the button's coordinates.
QRect ButtonContentsRect(const QAbstractButton& button, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = button.rect();
    option.text = button.text();
    return button.style()->subElementRect(element, &option, &button);
}

QSize ButtonContents(const QAbstractButton& button, QStyle::SubElement element) {
    return ButtonContentsRect(button, element).size();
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
        // A push button's label keeps the style's button margin from its
        // frame on each side: a label that comes closer reads as touching
        // the frame, or as cut off.
        needed.setWidth(ui::PushButtonLabelWidth(button));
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

// What a text that does not fit its control needs and has; none when it fits.
std::optional<std::string> TextMisfit(const QWidget& widget, DWORD style) {
    const auto text = TextRoomOf(widget, style);
    if (!text || (text->needed.width() <= text->room.width() &&
                  text->needed.height() <= text->room.height())) {
        return std::nullopt;
    }
    return "\"" + text->text.toStdString() + "\" needs " + SizeText(text->needed) + " px, has " +
           SizeText(text->room);
}

// Where the text of a control without a frame round it shows, in its
// parent's coordinates: a static's text, a check box's or radio button's
// box with its text. None for other controls and for an empty text.
std::optional<QRect> FramelessTextRect(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->text().isEmpty()) {
            return std::nullopt;
        }
        const int mnemonic = label->buddy() != nullptr ? Qt::TextShowMnemonic : 0;
        const QRect text = label->fontMetrics().boundingRect(
            label->contentsRect(),
            Qt::TextWordWrap | mnemonic | static_cast<int>(label->alignment()), label->text());
        return text.translated(label->pos());
    }
    QStyle::SubElement element = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton*>(&widget) != nullptr) {
        element = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<const QCheckBox*>(&widget) == nullptr) {
        return std::nullopt;
    }
    const auto& button = static_cast<const QAbstractButton&>(widget);
    if (button.text().isEmpty()) {
        return std::nullopt;
    }
    const QRect contents = ButtonContentsRect(button, element);
    const int right = contents.left() + MnemonicTextSize(button, button.text()).width() - 1;
    return QRect(QPoint(0, contents.top()), QPoint(right, contents.bottom()))
        .translated(button.pos());
}

// The least room between the texts of two controls side by side: two word
// spaces of the font, so that the texts never read as one.
int LeastGapBetweenTexts(const QWidget& widget) {
    return 2 * widget.fontMetrics().horizontalAdvance(QLatin1Char(' '));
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
        if (auto misfit = TextMisfit(*widget, t->controls[i].style)) {
            problems.push_back({DialogLayoutProblem::TextDoesNotFit, index, -1, *misfit});
        }
        const std::optional<QRect> text = FramelessTextRect(*widget);
        for (size_t j = i + 1; j < widgets.size(); ++j) {
            if (widgets[j] == nullptr || Overlap(TemplateRectOf(*t, i), TemplateRectOf(*t, j))) {
                continue;
            }
            if (geometry.intersects(widgets[j]->geometry())) {
                const QRect common = geometry.intersected(widgets[j]->geometry());
                problems.push_back({DialogLayoutProblem::ControlsOverlap, index,
                                    static_cast<int>(j), "by " + SizeText(common.size()) + " px"});
                continue;
            }
            const std::optional<QRect> other = FramelessTextRect(*widgets[j]);
            if (!text || !other || text->top() > other->bottom() || other->top() > text->bottom()) {
                continue; // not two texts on one line
            }
            const int gap =
                std::max(text->left(), other->left()) - std::min(text->right(), other->right()) - 1;
            const int least = LeastGapBetweenTexts(*widget);
            if (gap < least) {
                problems.push_back(
                    {DialogLayoutProblem::TextsRunTogether, index, static_cast<int>(j),
                     std::to_string(gap) + " px apart, need " + std::to_string(least) + " px"});
            }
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
                                        "outside the dialog", "at the dialog's edge",
                                        "texts run together"};
    std::string text = std::string(kinds[problem.kind]) + ": " + name(problem.control);
    if (problem.other >= 0) {
        text += " and " + name(problem.other);
    }
    return text + " " + problem.detail;
}

bool ControlTextFits(const CWnd& control, std::string* detail) {
    QWidget* widget = ui::WidgetOf(&control);
    if (widget == nullptr) {
        return true;
    }
    widget->ensurePolished();
    const auto misfit = TextMisfit(*widget, control.GetStyle());
    if (misfit && detail != nullptr) {
        *detail = *misfit;
    }
    return !misfit;
}

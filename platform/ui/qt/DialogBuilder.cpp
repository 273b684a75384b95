/*
 * Turns dialog template lines into Qt widgets paired with control objects, and routes the widgets'
 * signals back to the dialog as WM_COMMAND, WM_DRAWITEM and scroll messages. MakeControl picks a
 * factory from kControlClasses by class name, falling back to a custom control. Each factory
 * returns a Built holding the widget, the control object and the surface mode that AttachWindow
 * receives. BuildDialogControls walks the template's lines in order, sharing one BuildContext so
 * that neighbouring radio buttons share a QButtonGroup, converts dialog units to pixels and hands
 * the control objects to the caller. CreateControlWindow does the same for one control placed in
 * pixels. Notifications look up the control's id and handle when they fire, not when they are
 * wired.
 */
#include "platform/ui/qt/DialogBuilder.h"

#include "platform/core/MessageBox.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/strings/String.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/qt/DcAccess.h"
#include "platform/ui/qt/DialogUnits.h"
#include "platform/ui/qt/GroupBoxWidget.h"
#include "platform/ui/qt/TreeView.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WindowSurface.h"
#include "platform/ui/qt/WindowWidgets.h"
#include "platform/ui/qt/WndRegistry.h"
#include "platform/ui/windows/Wnd.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {
namespace {

// A control's notification to its dialog, under the id the control has now
// (a dialog may give a control another id after it is built).
void SendCommand(HWND dialog, const QWidget* widget, UINT code) {
    const CWnd* control = WindowOfWidget(widget);
    // A widget with no attached control object sends id 0.
    const int id = control != nullptr ? control->GetDlgCtrlID() : 0;
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
                  reinterpret_cast<LPARAM>(HandleOfWidget(widget)));
}

// Sends EN_SETFOCUS/EN_KILLFOCUS for an edit control.
class EditFocusNotifier : public QObject {
public:
    EditFocusNotifier(QObject* parent, HWND dialog) : QObject(parent), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            SendCommand(m_dialog, qobject_cast<QWidget*>(watched),
                        event->type() == QEvent::FocusIn ? EN_SETFOCUS : EN_KILLFOCUS);
        }
        // Returning false lets the edit still handle the focus change itself; the filter runs
        // before the edit sees the event, so the dialog is told first.
        return false;
    }

private:
    HWND m_dialog;
};

// Up and down arrows of a spin control; clicks step the control object.
QWidget* MakeSpinWidget(QWidget* parent, bool horizontal) {
    auto* box = new QWidget(parent);
    auto* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                              : static_cast<QBoxLayout*>(new QVBoxLayout(box));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(box);
    auto* down = new QToolButton(box);
    up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    // Holding an arrow repeats its clicks, and each click is one step.
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    for (QToolButton* b : {up, down}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The arrows never take the focus, so clicking them leaves the focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
    }
    // Horizontal spins put the left (down) arrow first, so left steps -1 and right +1; vertical
    // spins put up above down.
    layout->addWidget(horizontal ? down : up);
    layout->addWidget(horizontal ? up : down);
    auto step = [box](int delta) {
        // The control object is found at click time through the box, because it is attached only
        // after the widget is made; before that, or if the box's window is not a CSpinButtonCtrl,
        // clicks do nothing.
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(WindowOfWidget(box))) {
            spin->Step(delta);
        }
    };
    QObject::connect(up, &QToolButton::clicked, box, [step] { step(1); });
    QObject::connect(down, &QToolButton::clicked, box, [step] { step(-1); });
    return box;
}

// A button whose face the program draws: each paint asks the dialog with WM_DRAWITEM.
class OwnerDrawButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        CWnd* self = WindowOfWidget(this);
        CWnd* owner = self != nullptr ? self->GetParent() : nullptr;
        // A fresh surface on every paint, sized to the button and filled with the button colour,
        // so a handler that draws nothing leaves a plain face.
        auto face = std::make_shared<WindowSurface>(nullptr, false);
        face->Fit(size());
        face->Image().fill(palette().color(QPalette::Button));
        // Without an owner window the face stays the plain fill.
        if (owner != nullptr) {
            CDC dc;
            AttachDcToSurface(dc, face);
            UINT state = 0;
            state |= isDown() ? ODS_SELECTED : 0;
            state |= hasFocus() ? ODS_FOCUS : 0;
            state |= isEnabled() ? 0 : ODS_DISABLED;
            // The item rect covers the whole button in its own coordinates; itemID and itemData
            // are 0.
            DRAWITEMSTRUCT item{ODT_BUTTON, static_cast<UINT>(self->GetDlgCtrlID()),
                                0,          ODA_DRAWENTIRE,
                                state,      self->m_hWnd,
                                &dc,        RECT{0, 0, width(), height()},
                                0};
            // The handler draws through dc into face, and the image reaches the screen only after
            // the message returns.
            owner->SendMessage(WM_DRAWITEM, static_cast<WPARAM>(item.CtlID),
                               reinterpret_cast<LPARAM>(&item));
        }
        // QPushButton's own painting is never called, so the label text shows only if the handler
        // draws it.
        QPainter painter(this);
        painter.drawImage(0, 0, face->Image());
    }
};

// A control made for a template line: its widget, its control object, and
// how the widget shows what the control's window paints.
struct Built {
    QWidget* widget = nullptr;
    std::unique_ptr<CWnd> control;
    // Native unless the factory says otherwise: non-text statics use Transparent, and custom
    // controls use Opaque.
    SurfaceMode surface = SurfaceMode::Native;
};

// What the controls of one dialog share while they are made.
struct BuildContext {
    QButtonGroup* radioGroup = nullptr; // the group of the radio buttons in a row
};

using ControlFactory = Built (*)(QWidget* parent, const DialogControlTemplate& c,
                                 const QString& text, BuildContext& context);

// Statics without SS_NOTIFY and group boxes let the mouse through to the
// dialog, as on the original platform (the dialog sees clicks on its pictures).
void PassMouseUnlessNotifying(QWidget* widget, DWORD style) {
    if ((style & SS_NOTIFY) == 0) {
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

Built MakeButton(QWidget* parent, const DialogControlTemplate& c, const QString& text,
                 BuildContext& context) {
    // Only the type bits choose the widget; BS_PUSHLIKE and WS_GROUP are read separately.
    const DWORD type = c.style & BS_TYPEMASK;
    QButtonGroup*& radioGroup = context.radioGroup;
    Built built;
    // Group boxes return before the radio logic and are class "button", so a group box between
    // radio buttons neither ends nor joins their group.
    if (type == BS_GROUPBOX) {
        built.widget = new GroupBoxWidget(text, parent);
        built.control = std::make_unique<CButton>();
        return built;
    }
    QAbstractButton* button = nullptr;
    const bool pushLike = (c.style & BS_PUSHLIKE) != 0;
    // Push-like check and radio buttons become checkable push buttons that never turn into the
    // default button on focus.
    auto makePushLike = [&] {
        auto* push = new QPushButton(text, parent);
        push->setAutoDefault(false);
        push->setCheckable(true);
        return push;
    };
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
        button =
            pushLike ? static_cast<QAbstractButton*>(makePushLike()) : new QCheckBox(text, parent);
    } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
        button = pushLike ? static_cast<QAbstractButton*>(makePushLike())
                          : new QRadioButton(text, parent);
        // Qt's own auto-exclusivity is off; exclusivity comes only from the QButtonGroup.
        button->setAutoExclusive(false);
        // A new group starts at WS_GROUP or at the first radio button after a control of another
        // class; otherwise the button joins the current group, even across check boxes and push
        // buttons.
        if (radioGroup == nullptr || (c.style & WS_GROUP)) {
            radioGroup = new QButtonGroup(parent);
        }
        // Each added button resets the group's exclusivity, so the last radio added decides it for
        // the whole group: an auto radio makes it exclusive, a non-auto one does not.
        radioGroup->setExclusive(type == BS_AUTORADIOBUTTON);
        radioGroup->addButton(button);
        // The checked radio button is its group's tab stop, so that Tab
        // enters the group at the checked button.
        QObject::connect(button, &QAbstractButton::toggled, button, [button](bool checked) {
            if (checked && button->group() != nullptr) {
                for (QAbstractButton* other : button->group()->buttons()) {
                    other->setFocusPolicy(other == button ? Qt::StrongFocus : Qt::ClickFocus);
                }
            }
        });
    } else if (type == BS_OWNERDRAW) {
        button = new OwnerDrawButton(text, parent);
    } else {
        auto* push = new QPushButton(text, parent);
        push->setAutoDefault(false);
        // BS_DEFPUSHBUTTON marks the button as Qt's default; auto-default is off, so focusing a
        // button never makes it the default.
        push->setDefault(type == BS_DEFPUSHBUTTON);
        button = push;
    }
    if (type == BS_CHECKBOX || type == BS_RADIOBUTTON) {
        // Non-automatic buttons change only when the code says so.
        button->setCheckable(true);
        // Qt has already flipped the check when clicked fires, so this flips it back: an unchecked
        // box that is clicked emits clicked(true) and is unchecked again. This slot is connected
        // before WireNotifications adds BN_CLICKED, so the dialog sees the unchanged state and
        // sets it itself.
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [button](bool checked) { button->setChecked(!checked); });
    }
    built.widget = button;
    built.control = std::make_unique<CButton>();
    return built;
}

Built MakeEdit(QWidget* parent, const DialogControlTemplate& c, const QString& text,
               BuildContext&) {
    if (c.style & ES_MULTILINE) {
        auto* lines = new QPlainTextEdit(parent);
        // Each CR LF pair becomes a single LF, the line break QPlainTextEdit uses.
        lines->setPlainText(QString(text).replace("\r\n", "\n"));
        lines->setReadOnly(c.style & ES_READONLY);
        // Either horizontal-scroll style turns wrapping off; otherwise lines wrap at the widget's
        // width.
        lines->setLineWrapMode((c.style & (ES_AUTOHSCROLL | WS_HSCROLL)) != 0
                                   ? QPlainTextEdit::NoWrap
                                   : QPlainTextEdit::WidgetWidth);
        lines->setVerticalScrollBarPolicy((c.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
        return Built{lines, std::make_unique<CEdit>()};
    }
    auto* edit = new QLineEdit(text, parent);
    edit->setReadOnly(c.style & ES_READONLY);
    if (c.style & ES_PASSWORD) {
        edit->setEchoMode(QLineEdit::Password);
    }
    // The two low style bits give the alignment; a value equal to neither ES_RIGHT nor ES_CENTER
    // aligns left.
    const DWORD align = c.style & 0x3;
    edit->setAlignment(align == ES_RIGHT    ? Qt::AlignRight
                       : align == ES_CENTER ? Qt::AlignHCenter
                                            : Qt::AlignLeft);
    return Built{edit, std::make_unique<CEdit>()};
}

Built MakeStatic(QWidget* parent, const DialogControlTemplate& c, const QString& text,
                 BuildContext&) {
    const DWORD type = c.style & SS_TYPEMASK;
    Built built{nullptr, std::make_unique<CStatic>()};
    // Types up to SS_RIGHT are text: SS_RIGHT and SS_CENTER pick their alignment, any other such
    // type aligns left, and all of them sit at the top.
    if (type <= SS_RIGHT) {
        auto* label = new QLabel(text, parent);
        label->setAlignment((type == SS_RIGHT    ? Qt::AlignRight
                             : type == SS_CENTER ? Qt::AlignHCenter
                                                 : Qt::AlignLeft) |
                            Qt::AlignTop);
        // Text always wraps at the label's width.
        label->setWordWrap(true);
        built.widget = label;
    } else {
        // Pictures and frames paint only what they draw: the dialog's
        // painting shows through the rest.
        built.widget = new SurfaceWidget(parent, true);
        built.surface = SurfaceMode::Transparent;
    }
    PassMouseUnlessNotifying(built.widget, c.style);
    return built;
}

Built MakeComboBox(QWidget* parent, const DialogControlTemplate& c, const QString&, BuildContext&) {
    auto* combo = new QComboBox(parent);
    // Editable only when the two low style bits equal CBS_DROPDOWN; any other value gives a fixed
    // list.
    combo->setEditable((c.style & 0x3) == CBS_DROPDOWN);
    return Built{combo, std::make_unique<CComboBox>()};
}

Built MakeListBox(QWidget* parent, const DialogControlTemplate& c, const QString&, BuildContext&) {
    auto* list = new QListWidget(parent);
    // With LBS_SORT the list keeps its items sorted as they are added.
    if (c.style & LBS_SORT) {
        list->setSortingEnabled(true);
    }
    return Built{list, std::make_unique<CListBox>()};
}

Built MakeSpin(QWidget* parent, const DialogControlTemplate& c, const QString&, BuildContext&) {
    return Built{MakeSpinWidget(parent, c.style & UDS_HORZ), std::make_unique<CSpinButtonCtrl>()};
}

Built MakeSlider(QWidget* parent, const DialogControlTemplate& c, const QString&, BuildContext&) {
    return Built{new QSlider((c.style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent),
                 std::make_unique<CSliderCtrl>()};
}

Built MakeProgress(QWidget* parent, const DialogControlTemplate&, const QString&, BuildContext&) {
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    // Starts with a 0 to 100 range and no percentage text.
    bar->setRange(0, 100);
    return Built{bar, std::make_unique<CProgressCtrl>()};
}

Built MakeTree(QWidget* parent, const DialogControlTemplate& c, const QString&, BuildContext&) {
    return Built{new TreeView(parent, c.style), std::make_unique<CTreeCtrl>()};
}

// A control the program paints itself (class "custom").
Built MakeCustom(QWidget* parent, const DialogControlTemplate&, const QString&, BuildContext&) {
    return Built{new SurfaceWidget(parent, false), std::make_unique<CWnd>(), SurfaceMode::Opaque};
}

struct ControlClass {
    const char* name;
    ControlFactory make;
};

// The control classes of the template language.
constexpr ControlClass kControlClasses[] = {
    {"button", MakeButton},     {"edit", MakeEdit},         {"static", MakeStatic},
    {"combobox", MakeComboBox}, {"listbox", MakeListBox},   {"spin", MakeSpin},
    {"slider", MakeSlider},     {"progress", MakeProgress}, {"tree", MakeTree},
    {"custom", MakeCustom},
};

Built MakeControl(QWidget* parent, const DialogControlTemplate& c, const QString& text,
                  BuildContext& context) {
    if (c.className != "button") {
        context.radioGroup = nullptr; // a radio group ends at the first other control
    }
    // Linear search by exact, case-sensitive class name.
    for (const ControlClass& cls : kControlClasses) {
        if (c.className == cls.name) {
            return cls.make(parent, c, text, context);
        }
    }
    // An unknown class name becomes a custom control: a plain CWnd on an opaque surface.
    return MakeCustom(parent, c, text, context);
}

void WireNotifications(const DialogControlTemplate& c, QWidget* widget, CWnd& dialogWnd) {
    const HWND dialog = dialogWnd.m_hWnd;
    // The handle is looked up each time a message is sent, not once when wiring.
    auto self = [widget] { return HandleOfWidget(widget); };
    // Each call makes a slot that sends code through SendCommand, so the id is the control's id at
    // that moment.
    auto notify = [dialog, widget](UINT code) {
        return [=] { SendCommand(dialog, widget, code); };
    };
    // Tested in this order; a widget that matches none of these types gets no notifications here.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Fires for clicks on every button kind, push-like and owner-drawn included.
        QObject::connect(button, &QAbstractButton::clicked, widget, notify(BN_CLICKED));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QObject::connect(edit, &QLineEdit::textChanged, widget, notify(EN_CHANGE));
        // The filter is a child of the edit, so it is deleted with it.
        edit->installEventFilter(new EditFocusNotifier(edit, dialog));
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
        QObject::connect(lines, &QPlainTextEdit::textChanged, widget, notify(EN_CHANGE));
        lines->installEventFilter(new EditFocusNotifier(lines, dialog));
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // activated fires only on the user's choice, so setting the selection in code sends no
        // CBN_SELCHANGE.
        QObject::connect(combo, &QComboBox::activated, widget, notify(CBN_SELCHANGE));
        QObject::connect(combo, &QComboBox::editTextChanged, widget, notify(CBN_EDITCHANGE));
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        // Without LBS_NOTIFY the list sends nothing at all.
        if (c.style & LBS_NOTIFY) {
            QObject::connect(list, &QListWidget::currentRowChanged, widget, notify(LBN_SELCHANGE));
            QObject::connect(list, &QListWidget::itemDoubleClicked, widget, notify(LBN_DBLCLK));
        }
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        // The orientation is read once, when wiring.
        const UINT message = slider->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
        // Each value change sends SB_THUMBPOSITION with the position in the high word, cut to 16
        // bits: -5 arrives as 0xFFFB and reads back as -5 when taken as a signed short.
        QObject::connect(slider, &QSlider::valueChanged, widget, [=](int value) {
            ::SendMessage(
                dialog, message,
                MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(static_cast<SHORT>(value))),
                reinterpret_cast<LPARAM>(self()));
        });
        // Releasing the thumb sends SB_ENDSCROLL, after the value changes that came before it.
        QObject::connect(slider, &QSlider::sliderReleased, widget, [=] {
            ::SendMessage(dialog, message, SB_ENDSCROLL, reinterpret_cast<LPARAM>(self()));
        });
    }
}

// Tab reaches the controls with WS_TABSTOP, in template order (the order
// they are made in); the others take the focus only when clicked.
void ApplyTabStop(QWidget* widget, DWORD style) {
    // Only widgets that could take Tab focus are changed, so a widget with no focus at all keeps
    // none.
    if ((style & WS_TABSTOP) == 0 && (widget->focusPolicy() & Qt::TabFocus) != 0) {
        widget->setFocusPolicy(Qt::ClickFocus);
    }
}

QString TextOf(const DialogText& text, const std::string& module, const std::string& language) {
    // A nonzero string id takes precedence over the inline text.
    if (text.stringId != 0) {
        // The string is loaded while a CResourceModuleScope for module is alive, inside this
        // block.
        CResourceModuleScope scope(module.c_str());
        CString loaded;
        if (loaded.LoadString(text.stringId)) {
            // The loaded text is read as UTF-8.
            return QString::fromUtf8(static_cast<LPCTSTR>(loaded));
        }
    }
    // Also reached when the id's string fails to load.
    return QString::fromStdString(text.Resolve(language));
}

} // namespace

bool CreateControlWindow(CWnd& control, const std::string& className, LPCTSTR text, DWORD style,
                         const RECT& rect, CWnd& parent, int id) {
    QWidget* parentWidget = WidgetOf(&parent);
    // Fails without building anything when parent has no widget or control already has a window.
    if (parentWidget == nullptr || control.m_hWnd != nullptr) {
        return false;
    }
    DialogControlTemplate c;
    c.className = className;
    c.id = id;
    c.style = style;
    // A fresh context, so a radio button made here always starts its own group.
    BuildContext context;
    Built built =
        MakeControl(parentWidget, c, QString::fromUtf8(text != nullptr ? text : ""), context);
    // rect is used as given, in pixels; no combo-box height clamp and no tab-stop rule are applied
    // here.
    built.widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    built.widget->setEnabled((style & WS_DISABLED) == 0);
    built.widget->setVisible((style & WS_VISIBLE) != 0);
    AttachOptions options;
    options.surface = built.surface;
    // The control object stays the caller's; the widget is a child of parent's widget.
    AttachWindow(control, built.widget, options);
    control.SetDlgCtrlID(id);
    control.SetStyle(style);
    // Notifications go to parent and carry the id set just above.
    WireNotifications(c, built.widget, parent);
    return true;
}

void BuildDialogControls(CWnd& dialogWnd, const DialogTemplate& t, const std::string& module,
                         const std::string& language,
                         std::vector<std::unique_ptr<CWnd>>& controls) {
    QWidget* dialog = WidgetOf(&dialogWnd);
    const QFont font = DialogFontOf(t);
    // Set before any control is made, so the children inherit the template font, and the base
    // units are measured in it.
    dialog->setFont(font);
    const DialogBaseUnits units = BaseUnitsOf(font);
    auto toPixels = [&](const CRect& r) { return DialogRectToPixels(r, units); };
    // The dialog's size is fixed at the template's, converted with the same units as its controls.
    dialog->setFixedSize(toPixels(t.rect).size());
    dialog->setWindowTitle(TextOf(t.caption, module, language));

    BuildContext context;
    QWidget* previous = nullptr;
    QLabel* mnemonicLabel = nullptr; // a text static with an access key, waiting for its control
    for (const DialogControlTemplate& c : t.controls) {
        Built built = MakeControl(dialog, c, TextOf(c.text, module, language), context);
        if (mnemonicLabel != nullptr) {
            // The access key of a text static moves the focus to the control
            // that follows it; it shows underlined instead of as '&'.
            mnemonicLabel->setBuddy(built.widget);
            mnemonicLabel = nullptr;
        }
        // Checked after the buddy step, so a label with '&' that follows another becomes that
        // label's buddy and then waits for its own.
        if (auto* label = qobject_cast<QLabel*>(built.widget)) {
            if (label->text().contains('&')) {
                mnemonicLabel = label;
            }
        }
        QRect geometry = toPixels(c.rect);
        // previous is the widget made just before, whatever its class.
        if (c.className == "spin" && (c.style & UDS_AUTOBUDDY) && previous != nullptr) {
            // Sits at the buddy's right edge; the buddy gives up the room.
            QRect buddy = previous->geometry();
            // Example: a 100-px buddy at x 10 and an 8-px spin: the spin gets 12 px, the buddy
            // shrinks to 88 (x 10 to 97), and the spin sits at x 98 with the buddy's top and
            // height; the buddy keeps at least 1 px.
            const int width = std::max(geometry.width(), 12);
            buddy.setWidth(std::max(buddy.width() - width, 1));
            previous->setGeometry(buddy);
            geometry = QRect(buddy.right() + 1, buddy.top(), width, buddy.height());
        }
        if (c.className == "combobox") {
            // The template's height includes the drop-down list.
            geometry.setHeight(std::min(geometry.height(), built.widget->sizeHint().height()));
        }
        built.widget->setGeometry(geometry);
        ApplyTabStop(built.widget, c.style);
        built.widget->setEnabled((c.style & WS_DISABLED) == 0);
        built.widget->setVisible((c.style & WS_VISIBLE) != 0);
        // This reference stays valid after the unique_ptr is moved into controls, since the object
        // itself does not move.
        CWnd& control = *built.control;
        AttachOptions options;
        options.surface = built.surface;
        AttachWindow(control, built.widget, options);
        control.SetDlgCtrlID(c.id);
        control.SetStyle(c.style);
        // The buddy is the control object of the previous widget, found through WindowOfWidget.
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(&control)) {
            if ((c.style & UDS_AUTOBUDDY) && previous != nullptr) {
                spin->SetBuddy(WindowOfWidget(previous));
            }
        }
        WireNotifications(c, built.widget, dialogWnd);
        // Every control, labels and pictures included, becomes the previous one for the next spin.
        previous = built.widget;
        // The caller's vector owns each control object; the widgets belong to the dialog widget.
        controls.push_back(std::move(built.control));
    }
}

} // namespace ui

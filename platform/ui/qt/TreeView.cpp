/*
 * Provides a tree control built on QTreeWidget that reports to its parent window through
 * WM_NOTIFY. Selection, expansion, drag start and label editing each become a notification sent by
 * Notify. An item's address serves as its HTREEITEM, and ItemRecord turns the item's role data
 * into a TVITEM. The delegate paints each row from Layout's rectangles and routes editor creation
 * and commit through AskToBeginEdit, EditorMade and FinishEdit, while m_editItem allows one edit
 * at a time. Flags set around Qt calls (m_codeSelects, m_mouseSelects, m_reverting) tell the
 * signal handlers which path raised the signal.
 */
#include "platform/ui/qt/TreeView.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/qt/ImageListAccess.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WndRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include <string>

namespace ui {
namespace {

constexpr int kGap = 2;       // between the parts of an item
constexpr int kCheckBox = 13; // the state boxes drawn without a state list

// The handle is the item's own address, so it needs no table and is valid only while the item
// exists.
HTREEITEM HandleOf(QTreeWidgetItem* item) {
    return reinterpret_cast<HTREEITEM>(item);
}

// A null item yields an all-zero record with no mask bits, which is what itemOld carries when
// nothing was selected before.
TVITEM ItemRecord(QTreeWidgetItem* item) {
    TVITEM record{};
    if (item == nullptr) {
        return record;
    }
    record.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    record.hItem = HandleOf(item);
    // The state image index from kTreeStateRole goes into the state-image bits. TVIS_EXPANDED and
    // TVIS_SELECTED reflect the item as Qt holds it now.
    record.state = INDEXTOSTATEIMAGEMASK(item->data(0, kTreeStateRole).toUInt()) |
                   (item->isExpanded() ? TVIS_EXPANDED : 0) |
                   (item->isSelected() ? TVIS_SELECTED : 0);
    record.stateMask = TVIS_STATEIMAGEMASK | TVIS_EXPANDED | TVIS_SELECTED;
    record.iImage = item->data(0, kTreeImageRole).toInt();
    record.iSelectedImage = item->data(0, kTreeSelectedImageRole).toInt();
    // cChildren says only whether there are children (1) or not (0), never how many.
    record.cChildren = item->childCount() > 0 ? 1 : 0;
    record.lParam = static_cast<LPARAM>(item->data(0, kTreeDataRole).value<quintptr>());
    return record;
}

// Draws an item as its state image, its image and its label (highlighted when
// selected), and runs label edits through the tree's notifications.
class TreeItemDelegate : public QStyledItemDelegate {
public:
    explicit TreeItemDelegate(TreeView* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QTreeWidgetItem* item = m_tree->itemFromIndex(index);
        if (item == nullptr) {
            return;
        }
        // Layout works in the tree's coordinates, and LayoutIn moves it onto option.rect, the row
        // as the view is painting it now.
        const TreeItemLayout layout = LayoutIn(item, option.rect);
        painter->save();
        if (!layout.state.isEmpty()) {
            m_tree->DrawStateImage(*painter, layout.state, item->data(0, kTreeStateRole).toInt());
        }
        // Selection is asked of the selection model because drawRow strips State_Selected from the
        // option before the delegate sees it.
        const bool selected = m_tree->selectionModel()->isSelected(index);
        if (!layout.image.isEmpty()) {
            // A selected item shows its selected image, and any other item its normal image.
            const int index =
                item->data(0, selected ? kTreeSelectedImageRole : kTreeImageRole).toInt();
            const QImage image = ImageListAccess::Image(m_tree->images, index);
            if (!image.isNull()) {
                painter->drawImage(layout.image.topLeft(), image);
            }
        }
        const QRect& label = layout.label;
        const QPalette& palette = option.palette;
        // Only the label is filled. Without focus a selected label uses the Button colour, so the
        // selection stays visible but subdued.
        if (selected) {
            painter->fillRect(
                label, palette.color(m_tree->hasFocus() ? QPalette::Highlight : QPalette::Button));
        }
        painter->setPen(palette.color(selected && m_tree->hasFocus() ? QPalette::HighlightedText
                                                                     : QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(label.adjusted(kGap, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          item->text(0));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QTreeWidgetItem* item = m_tree->itemFromIndex(index);
        const QFontMetrics metrics(option.font);
        // The row height is the tallest of text height + 2, the image and the state image. For
        // example, 16-pixel text with 16-pixel images gives 18.
        int height = metrics.height() + 2;
        height = std::max(height, m_tree->ImageSize().height());
        height = std::max(height, m_tree->StateImageSize().height());
        int width = metrics.horizontalAdvance(item != nullptr ? item->text(0) : QString());
        // The state width is always counted, even for items without a state. For example, a
        // 50-pixel label with no image list and no state list gives 50 + 4 + 13 + 0 + 2 = 69.
        width += 2 * kGap + m_tree->StateImageSize().width() + m_tree->ImageSize().width() + 2;
        return QSize(width, height);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        QTreeWidgetItem* item = m_tree->itemFromIndex(index);
        // Returning nullptr makes Qt start no edit. That happens when an edit is already running
        // or the parent refused TVN_BEGINLABELEDIT.
        if (item == nullptr || !m_tree->AskToBeginEdit(item)) {
            return nullptr;
        }
        auto* editor = new QLineEdit(parent);
        editor->setFrame(true);
        // The editor is wrapped as a CEdit window, which StartEdit hands back to the caller.
        m_tree->EditorMade(editor);
        return editor;
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
        QTreeWidgetItem* item = m_tree->itemFromIndex(index);
        if (item == nullptr) {
            return;
        }
        QRect rect = LayoutIn(item, option.rect).label;
        // The editor reaches at least 40 pixels past the label and at least to the row's right
        // edge, so a short label still leaves room to type.
        rect.setRight(std::max(rect.right() + 40, option.rect.right()));
        editor->setGeometry(rect);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(index.data(Qt::DisplayRole).toString());
            edit->selectAll();
        }
    }

    // Nothing is written to the model here: FinishEdit sets the text only if the parent accepts
    // it.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        QTreeWidgetItem* item = m_tree->itemFromIndex(index);
        if (edit != nullptr && item != nullptr) {
            const QString text = edit->text();
            m_tree->FinishEdit(item, &text);
        }
    }

private:
    // The item's layout moved to the row the view draws it in.
    TreeItemLayout LayoutIn(QTreeWidgetItem* item, const QRect& drawnRow) const {
        TreeItemLayout layout = m_tree->Layout(item);
        const QPoint shift = drawnRow.topLeft() - layout.row.topLeft();
        for (QRect* r : {&layout.row, &layout.state, &layout.image, &layout.label}) {
            if (!r->isEmpty()) {
                r->translate(shift);
            }
        }
        return layout;
    }

    TreeView* m_tree;
};

} // namespace

// Expand buttons show at the root only with TVS_HASBUTTONS or TVS_LINESATROOT. Label edits start
// only under TVS_EDITLABELS, by clicking a selected item or pressing the edit key.
TreeView::TreeView(QWidget* parent, DWORD style) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated((style & (TVS_HASBUTTONS | TVS_LINESATROOT)) != 0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new TreeItemDelegate(this));
    setUniformRowHeights(false);
    setEditTriggers((style & TVS_EDITLABELS) != 0
                        ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                        : QAbstractItemView::NoEditTriggers);
    // Each of these Qt signals becomes a tree notification to the parent.
    connect(this, &QTreeWidget::currentItemChanged, this, &TreeView::SelectionChanged);
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { Expanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { Expanded(item, false); });
}

// Without a state image list, the built-in check boxes are 13 pixels square.
QSize TreeView::StateImageSize() const {
    if (stateImages != nullptr) {
        const CSize size = stateImages->GetImageSize();
        return QSize(size.cx, size.cy);
    }
    return QSize(kCheckBox, kCheckBox);
}

// Without an image list, the image slot takes no width at all.
QSize TreeView::ImageSize() const {
    if (images == nullptr) {
        return QSize(0, 0);
    }
    const CSize size = images->GetImageSize();
    return QSize(size.cx, size.cy);
}

TreeItemLayout TreeView::Layout(QTreeWidgetItem* item) const {
    TreeItemLayout layout;
    layout.row = visualItemRect(item);
    // When the view gives the item no rectangle, every part of the layout stays empty, and the
    // delegate draws nothing from it.
    if (layout.row.isEmpty()) {
        return layout;
    }
    const QRect& row = layout.row;
    int x = row.left();
    // Each part is centred vertically and moves x on by its width plus kGap. For example, in a
    // 20-pixel row starting at x=20, a 13-pixel box lands at top+3, and the next part starts at
    // x=35.
    auto place = [&](const QSize& size) {
        const QRect rect(x, row.top() + (row.height() - size.height()) / 2, size.width(),
                         size.height());
        x += size.width() + kGap;
        return rect;
    };
    // The state slot appears only for a positive state index, while the image slot appears for
    // every item once an image list is set.
    if (item->data(0, kTreeStateRole).toInt() > 0) {
        layout.state = place(StateImageSize());
    }
    if (images != nullptr) {
        layout.image = place(ImageSize());
    }
    const int textWidth = fontMetrics().horizontalAdvance(item->text(0)) + 2 * kGap;
    layout.label = QRect(x, row.top(), textWidth, row.height());
    return layout;
}

void TreeView::DrawStateImage(QPainter& painter, const QRect& rect, int index) const {
    if (stateImages != nullptr) {
        const QImage image = ImageListAccess::Image(stateImages, index);
        if (!image.isNull()) {
            painter.drawImage(rect.topLeft(), image);
        }
        return;
    }
    // Without a state list, only index 1 (an empty box) and index 2 (a checked box) are drawn. Any
    // other positive index keeps its slot but draws nothing.
    if (index != 1 && index != 2) {
        return;
    }
    QStyleOptionButton box;
    box.rect = rect;
    box.state = QStyle::State_Enabled | (index == 2 ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
}

// header must point to a structure that begins with an NMHDR. Its sender, ID and code are filled
// in before a synchronous send to the parent, and the parent's reply is returned (0 without a
// window or a parent).
LRESULT TreeView::Notify(UINT code, void* header) {
    CWnd* self = WindowOfWidget(this);
    CWnd* parent = self != nullptr ? self->GetParent() : nullptr;
    if (parent == nullptr) {
        return 0;
    }
    auto* hdr = static_cast<NMHDR*>(header);
    hdr->hwndFrom = self->m_hWnd;
    hdr->idFrom = static_cast<UINT_PTR>(self->GetDlgCtrlID());
    hdr->code = code;
    return parent->SendMessage(WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(header));
}

// The flag makes the currentItemChanged raised inside setCurrentItem report TVC_UNKNOWN. A null
// item also clears the selection.
void TreeView::SelectByCode(QTreeWidgetItem* item) {
    m_codeSelects = true;
    setCurrentItem(item);
    if (item == nullptr) {
        clearSelection();
    }
    m_codeSelects = false;
}

void TreeView::SelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    NMTREEVIEW notify{};
    // Code comes first, then the mouse (flagged only while a viewport press is handled), else the
    // keyboard. An arrow key, with both flags false, gives TVC_BYKEYBOARD.
    notify.action = m_codeSelects ? TVC_UNKNOWN : m_mouseSelects ? TVC_BYMOUSE : TVC_BYKEYBOARD;
    notify.itemOld = ItemRecord(previous);
    notify.itemNew = ItemRecord(current);
    Notify(TVN_SELCHANGED, &notify);
}

void TreeView::Expanded(QTreeWidgetItem* item, bool expanded) {
    // Ignores the signal raised by its own undo below, so a refusal sends no second notification.
    if (m_reverting) {
        return;
    }
    NMTREEVIEW notify{};
    notify.action = expanded ? TVE_EXPAND : TVE_COLLAPSE;
    notify.itemNew = ItemRecord(item);
    // Qt has already changed the branch when the signal arrives, so a nonzero reply is honoured by
    // undoing the change.
    if (Notify(TVN_ITEMEXPANDING, &notify) != 0) {
        // Refused: the branch stays as it was.
        m_reverting = true;
        item->setExpanded(!expanded);
        m_reverting = false;
        return;
    }
    // The record is read again so TVN_ITEMEXPANDED sees any change the parent made while handling
    // TVN_ITEMEXPANDING.
    notify.itemNew = ItemRecord(item);
    Notify(TVN_ITEMEXPANDED, &notify);
}

bool TreeView::AskToBeginEdit(QTreeWidgetItem* item) {
    // Only one label edit runs at a time.
    if (m_editItem != nullptr) {
        return false;
    }
    NMTVDISPINFO info{};
    info.item = ItemRecord(item);
    // The copy must outlive Notify, because pszText points into it. Nothing the parent writes
    // there is read back.
    const std::string text = item->text(0).toStdString();
    info.item.mask |= TVIF_TEXT;
    info.item.pszText = const_cast<LPSTR>(text.c_str());
    info.item.cchTextMax = static_cast<int>(text.size()) + 1;
    if (Notify(TVN_BEGINLABELEDIT, &info) != 0) {
        return false;
    }
    // The edit counts as running only once the parent has allowed it.
    m_editItem = item;
    return true;
}

void TreeView::EditorMade(QWidget* editor) {
    m_edit = std::make_unique<CEdit>();
    m_editor = editor;
    AttachWindow(*m_edit, editor, AttachOptions{});
}

void TreeView::FinishEdit(QTreeWidgetItem* item, const QString* text) {
    // m_editItem is cleared before notifying, so a second finish of the same edit, or a reentrant
    // one, does nothing.
    if (item != m_editItem) {
        return;
    }
    m_editItem = nullptr;
    NMTVDISPINFO info{};
    info.item = ItemRecord(item);
    // A null text means the edit was dropped. The record then has no TVIF_TEXT, and the label
    // stays unchanged whatever the parent replies.
    std::string typed = text != nullptr ? text->toStdString() : std::string();
    if (text != nullptr) {
        info.item.mask |= TVIF_TEXT;
        info.item.pszText = typed.data();
        info.item.cchTextMax = static_cast<int>(typed.size()) + 1;
    }
    // A nonzero reply accepts the typed text; zero keeps the old label.
    if (Notify(TVN_ENDLABELEDIT, &info) != 0 && text != nullptr) {
        item->setText(0, *text);
    }
}

CEdit* TreeView::StartEdit(QTreeWidgetItem* item) {
    if (item == nullptr || m_editItem != nullptr) {
        return nullptr;
    }
    scrollToItem(item);
    editItem(item, 0);
    // The edit started only if createEditor ran for this item and the parent allowed it, which is
    // when m_editItem now equals item.
    return m_editItem == item ? m_edit.get() : nullptr;
}

bool TreeView::EndEdit(bool cancel) {
    if (m_editItem == nullptr || m_editor == nullptr) {
        return FALSE;
    }
    QWidget* editor = m_editor;
    // Saving goes through commitData, which reaches setModelData and FinishEdit with the typed
    // text. That clears m_editItem, so the dropped finish below runs only if the commit did not
    // finish the edit, or when cancelling.
    if (!cancel) {
        commitData(editor);
    }
    if (m_editItem != nullptr) {
        FinishEdit(m_editItem, nullptr); // dropped
    }
    // Closing comes after FinishEdit, so the closeEditor override finds m_editItem cleared and
    // notifies nothing twice.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void TreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    QStyleOptionViewItem row = option;
    // The row is drawn as unselected so no full-row highlight appears; the delegate highlights
    // only the label.
    row.state &= ~QStyle::State_Selected;
    QTreeWidget::drawRow(painter, row, index);
}

void TreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    if (!selectionModel()->isSelected(index)) {
        QTreeWidget::drawBranches(painter, rect, index);
        return;
    }
    // The toolkit would fill a selected item's branch area with the
    // highlight: it is drawn as for any item instead.
    painter->fillRect(rect, palette().color(QPalette::Base));
    if (!model()->hasChildren(index)) {
        return;
    }
    QStyleOption branch;
    branch.initFrom(this);
    // The branch indicator fills the last indentation-wide strip of the branch area, the one
    // beside the item.
    branch.rect = QRect(rect.right() + 1 - indentation(), rect.top(), indentation(), rect.height());
    branch.state = QStyle::State_Item | QStyle::State_Children |
                   (isExpanded(index) ? QStyle::State_Open : QStyle::State_None);
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, this);
}

void TreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // This covers editors Qt closes on its own, such as on Escape: the parent is told of a dropped
    // edit. After a commit, FinishEdit has already cleared m_editItem.
    if (m_editItem != nullptr && editor == m_editor) {
        FinishEdit(m_editItem, nullptr);
    }
    QTreeWidget::closeEditor(editor, hint);
}

// Forgets the pressed item and cancels a running edit, so a later drag or edit never uses a
// removed item's address.
void TreeView::ItemsRemoved() {
    m_pressItem = nullptr;
    if (m_editItem != nullptr) {
        EndEdit(true);
    }
}

bool TreeView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left press can start a drag. m_mouseSelects stays set only while Qt handles this
        // press, which is when a click changes the current item.
        m_pressItem =
            mouse->button() == Qt::LeftButton ? itemAt(mouse->position().toPoint()) : nullptr;
        m_pressPos = mouse->position().toPoint();
        m_dragSent = false;
        m_mouseSelects = true;
        const bool result = QTreeWidget::viewportEvent(event);
        m_mouseSelects = false;
        return result;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Moves without the left button held go to Qt as usual.
        if ((mouse->buttons() & Qt::LeftButton) == 0) {
            break;
        }
        // A press moved away from its item starts a drag (the selection stays).
        const QPoint pos = mouse->position().toPoint();
        // The distance is Manhattan length. With a start distance of 10, moving 6 right and 5 down
        // (11) starts the drag, and it is notified only once per press.
        if (m_pressItem != nullptr && !m_dragSent &&
            (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragSent = true;
            NMTREEVIEW notify{};
            notify.action = 0;
            notify.itemNew = ItemRecord(m_pressItem);
            notify.ptDrag = POINT{m_pressPos.x(), m_pressPos.y()};
            Notify(TVN_BEGINDRAG, &notify);
        }
        // Every move with the left button held stops here, drag or not, so Qt cannot change the
        // selection by dragging.
        return true;
    }
    case QEvent::MouseButtonRelease:
        // A release ends the press, so no later move can start a drag from it.
        m_pressItem = nullptr;
        break;
    default:
        break;
    }
    return QTreeWidget::viewportEvent(event);
}

} // namespace ui

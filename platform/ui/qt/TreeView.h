// Layer-internal: the widget of a tree control. It keeps what belongs to the
// tree rather than to the control object (which subclassing replaces): the
// bound image lists, the running label edit and the press that may start a
// drag. It draws each item as state image, image and label, and turns what
// the user does into the tree's notifications to its parent.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/controls/Controls.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTreeWidget>

#include <memory>

namespace ui {

// Item roles.
constexpr int kTreeDataRole = Qt::UserRole + 1;
constexpr int kTreeStateRole = Qt::UserRole + 2;
constexpr int kTreeImageRole = Qt::UserRole + 3;
constexpr int kTreeSelectedImageRole = Qt::UserRole + 4;

// Where the parts of an item lie in the tree's client (viewport) coordinates.
struct TreeItemLayout {
    QRect row;   // the item's whole row
    QRect state; // empty when the item shows no state image
    QRect image; // empty when the tree has no image list
    QRect label;
};

class TreeView : public QTreeWidget {
public:
    TreeView(QWidget* parent, DWORD style);

    CImageList* images = nullptr;
    CImageList* stateImages = nullptr;

    // The item whose position among its siblings was found last, and that
    // position: checked before a search, so that walking the siblings one
    // after another takes one step each, not a search from the first.
    struct SiblingHint {
        QTreeWidgetItem* item = nullptr;
        int row = -1;
    };
    SiblingHint siblingHint;

    TreeItemLayout Layout(QTreeWidgetItem* item) const;
    // Draws the state image of index (checked or unchecked box without a list).
    void DrawStateImage(QPainter& painter, const QRect& rect, int index) const;
    QSize StateImageSize() const;
    QSize ImageSize() const;

    // Label editing.
    CEdit* StartEdit(QTreeWidgetItem* item);
    CEdit* Edit() const { return m_editItem != nullptr ? m_edit.get() : nullptr; }
    bool EndEdit(bool cancel);

    // Before code deletes items: a running edit is dropped, a press forgotten.
    void ItemsRemoved();

    // Code changes the selection: TVN_SELCHANGED says TVC_UNKNOWN.
    void SelectByCode(QTreeWidgetItem* item);

    // Sends a notification to the tree's parent; returns its result.
    LRESULT Notify(UINT code, void* header);

    // Called by the label editor.
    bool AskToBeginEdit(QTreeWidgetItem* item);
    void EditorMade(QWidget* editor);
    void FinishEdit(QTreeWidgetItem* item, const QString* text);

protected:
    bool viewportEvent(QEvent* event) override;
    // Only the label of the selected item is highlighted, not its row.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;
    // An editor closed without its text taken ends the edit as cancelled.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void SelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void Expanded(QTreeWidgetItem* item, bool expanded);

    std::unique_ptr<CEdit> m_edit;
    QPointer<QWidget> m_editor;
    QTreeWidgetItem* m_editItem = nullptr;
    bool m_codeSelects = false;
    bool m_mouseSelects = false;
    bool m_reverting = false;
    QTreeWidgetItem* m_pressItem = nullptr;
    QPoint m_pressPos;
    bool m_dragSent = false;
};

} // namespace ui

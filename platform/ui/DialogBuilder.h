// Qt side of dialogs: the dialog widget and the building of controls from a
// template.
#pragma once

#include "platform/ui/DialogTemplate.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class CWnd;

// The top-level widget of a CDialog: Escape and the close box go to the
// dialog's IDCANCEL handling instead of closing the widget directly.
class DialogWidget : public QDialog {
public:
    explicit DialogWidget(QWidget* parent) : QDialog(parent) {}
    void reject() override;
};

// Creates the template's controls in dialog (whose window is dialogWnd), each
// with a control object of its class; they notify dialogWnd. Texts in
// language; string ids resolved in module.
void BuildDialogControls(CWnd& dialogWnd, const DialogTemplate& dialogTemplate,
                         const std::string& module, const std::string& language,
                         std::vector<std::unique_ptr<CWnd>>& controls);

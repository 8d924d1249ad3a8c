#pragma once
// TF_Single_Form5: a sizeable base window with a close button, Esc closing it (the Esc item of its
// pop-up menu clicks the close button) and Enter moving the focus to the next control.
//
// Handlers follow the window's life as the platform's forms do:
// - FormCreate: each class's constructor runs its own creation step at its end, guarded; this
//   class's step has run before a descendant's constructor body starts, so a descendant's own
//   FormCreate does not call it again.
// - FormShow: virtual, runs guarded each time the window is shown; descendants call the base first.
// - FormDestroy: each class's destructor runs its own destruction step, guarded.
// - FormKeyPress: sees every character typed in the window first (key preview); descendants that
//   override it call the base first.
#include "framework/global_form5.h"

#include <QAction>
#include <QMenu>

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);
    ~TF_Single_Form5() override;

    // Components, in declaration order.
    platform::ui::ToolButton *B_Sair;
    QMenu *PopupMenu3;
    QAction *Sair1;

    void B_SairClick();
    void Sair1Click();

protected:
    void FormCreate();
    virtual void FormShow();
    void FormDestroy();
    virtual void FormKeyPress(QChar &key);

private:
    void formShow() final { FormShow(); }
    void formKeyPress(QChar &key) final { FormKeyPress(key); }
};

#pragma once
// The error window: every error that escapes an event handler of a module window ends here once
// the module has installed Translate as its application's error hook:
//
//   F_Erro = new TF_Erro(ModuleApplication::owner());
//   platform::ui::setErrorHook([](const std::exception &e) { F_Erro->Translate(e); });
//
// Translate asks the server for the text to show and shows it in a small borderless window; the
// raw message is kept as the technical message, which the memo's menu copies with the shown text.
// Errors of the server's on-line accounting (token "CTB_ONLINE") show no message: the server
// records its inconsistencies, the inconsistency window lists them, and they are cleared again.
// One instance is reused for every error. Main (UI) thread only.
#include "platform/ui/form.h"

#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class TF_ProcessarContabilizacaoInconsistencia;

class TF_Erro : public platform::ui::Form {
    Q_OBJECT
public:
    // Created hidden; `owner` (the module's application object) also owns the inconsistency
    // windows the accounting errors open.
    explicit TF_Erro(QWidget *owner = nullptr);

    // The error hook. Shows the server's text for the error's message and returns when the user has
    // closed the window. When the server's look-up itself fails, the raw message is shown instead.
    // For an accounting error it returns when the inconsistency window has closed (at once when
    // there is no inconsistency), and raises the error of a failing step (recording, listing or
    // clearing the inconsistencies) once the clean-up has run. An error raised while the window is
    // already open replaces its texts and returns at once.
    void Translate(const std::exception &error);

    QLabel *Image1;             // background artwork
    QToolButton *SpeedButton1;  // "&OK"
    QLabel *Image2;             // the message icon
    QPlainTextEdit *Memo1;
    QMenu *PopupMenu1;
    QAction *Copiarinformaestcnicas1;
    QAction *Fechar1;  // Enter

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // The raw text of the last error shown.
    const QString &technicalMessage() const { return sMensagemTecnica; }

protected:
    // Creates the inconsistency window of an accounting error (its list query opens here).
    virtual TF_ProcessarContabilizacaoInconsistencia *createInconsistencyWindow();

private:
    QString serverText(const QString &message) const;
    void processAccountingError();

    QString sMensagemTecnica;
};

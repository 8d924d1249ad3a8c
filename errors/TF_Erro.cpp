/*
 * Turns an exception into one of two modal dialogues. Translate looks at the message text first:
 * the accounting token leads to the record, list and clear sequence, while other messages are
 * exchanged for the server's wording and shown in the memo. The raw message is kept beside the
 * shown text, so that the copy action can put both on the clipboard. The button, the menu entry
 * and the Enter shortcut end the modal loop through the same method.
 */
#include "errors/TF_Erro.h"

#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"
#include "errors/error_statements.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/services.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTextBlock>
#include <QToolButton>

namespace {

const QColor navy(0, 0, 128);

// The platform's own errors carry their text as a QString, which is taken unchanged; for other
// exceptions what() is decoded with the local 8-bit encoding.
QString messageOf(const std::exception &error)
{
    if (const auto *ours = dynamic_cast<const platform::Error *>(&error))
        return ours->message();
    return QString::fromLocal8Bit(error.what());
}

// The server's text keeps its line breaks, whatever their kind.
QString withPlainLineBreaks(QString text)
{
    // The pair has to be replaced before the single carriage return: in the reverse order "a\r\nb"
    // would become "a\n\nb" and show an empty line.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QPixmap backgroundArtwork(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(QPen(navy, 2));
    // The pen is 2 wide and centred on the rectangle's edge, so the inset of 1 keeps the frame
    // inside the picture. At 479 x 208 the rectangle measures 477 x 206, and the stroke adds 1 on
    // each side, reaching exactly to the border.
    painter.drawRect(QRect(QPoint(1, 1), size - QSize(2, 2)));
    return pixmap;
}

void runBlock(const QString &block)
{
    platform::db::Query query(QStringLiteral("Data_Base"));
    query.setSql(block);
    query.execSql();
}

} // namespace

TF_Erro::TF_Erro(QWidget *owner)
    : platform::ui::Form(owner),
      Image1(new QLabel(this)),
      SpeedButton1(new QToolButton(this)),
      Image2(new QLabel(this)),
      Memo1(new QPlainTextEdit(this)),
      PopupMenu1(new QMenu(Memo1)),
      Copiarinformaestcnicas1(PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"))),
      Fechar1(PopupMenu1->addAction(QStringLiteral("Fechar")))
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Mensagem"));
    // The size is fixed before the artwork is made, because rect() and size() are read below.
    setFixedSize(479, 208);
    setCentredOnScreen(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setPixmap(backgroundArtwork(size()));
    // The artwork covers the whole form, so mouse events pass through it. It is created before the
    // other controls and therefore lies beneath them.
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setGeometry(270, 169, 100, 25);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette navyText = SpeedButton1->palette();
    navyText.setColor(QPalette::ButtonText, navy);
    // ButtonText colours the button; Text is the role the memo uses when it receives this same
    // palette below.
    navyText.setColor(QPalette::Text, navy);
    SpeedButton1->setPalette(navyText);

    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setPalette(navyText);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Focus given to the form goes on to the memo, where the Enter shortcut works.
    setFocusProxy(Memo1);

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Enter closes while the memo, the only control that takes the focus, has it.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter | Qt::KeypadModifier)});
    // With this context the shortcut fires while a widget holding the action has the focus. The
    // action is therefore added to the memo as well as to the menu, which is closed most of the
    // time.
    Fechar1->setShortcutContext(Qt::WidgetShortcut);
    Memo1->addAction(Fechar1);

    using platform::ui::guarded;
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(Fechar1, &QAction::triggered, this, guarded([this] { SpeedButton1Click(); }));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this, guarded([this] { Copiarinformaestcnicas1Click(); }));
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->exec(Memo1->mapToGlobal(pos)); });
}

// The accounting branch returns before sMensagemTecnica is assigned, so the technical text of the
// last shown error survives it. In the other branch the raw message is stored before the server is
// asked, and is thus available even when the look-up fails.
void TF_Erro::Translate(const std::exception &error)
{
    const QString message = messageOf(error);
    if (message.contains(QLatin1String("CTB_ONLINE"))) {
        processAccountingError();
        return;
    }
    sMensagemTecnica = message;
    QString shown;
    try {
        shown = serverText(message);
    } catch (const std::exception &) {
        // Without the server's text the user still learns what went wrong.
        shown = message;
    }
    Memo1->setPlainText(withPlainLineBreaks(shown));
    if (isVisible())
        return;  // raised while the window is open: it now shows this error
    // The memo needs the focus before the modal loop starts, otherwise Enter would not close the
    // window.
    Memo1->setFocus();
    showModal();
}

QString TF_Erro::serverText(const QString &message) const
{
    platform::db::Query query(QStringLiteral("Data_Base"));
    query.setSql(error_statements::messageLookup());
    // The placeholder is :1, so the parameter's name is the text "1".
    query.paramByName(QStringLiteral("1")).setText(message);
    query.open();
    return query.fieldByName(QStringLiteral("mensagem")).asString();
}

TF_ProcessarContabilizacaoInconsistencia *TF_Erro::createInconsistencyWindow()
{
    // The parent is this window's own parent, so the new window is not a child of the error
    // window, which stays hidden in this branch.
    return new TF_ProcessarContabilizacaoInconsistencia(parentWidget());
}

// The order is record, list, clear. The list is read from the table that the last block empties,
// so clearing waits until the modal window has closed. An error while listing is stored and raised
// again after that block, so that the recorded rows do not stay behind for the next error.
void TF_Erro::processAccountingError()
{
    // A failure here ends the branch: no window, no clean-up.
    runBlock(error_statements::recordInconsistencies());

    std::exception_ptr failure;
    try {
        // The global is assigned after construction has succeeded. If the constructor raises, it
        // stays null and the clean-up below has no window to release.
        F_ProcessarContabilizacaoInconsistencia = createInconsistencyWindow();
        platform::db::Query &list = F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia;
        list.close();
        // The window's constructor has already opened this list; closing and opening it runs the
        // query again just before the test for rows.
        list.open();
        if (!list.isEmpty())
            F_ProcessarContabilizacaoInconsistencia->showModal();
    } catch (...) {
        failure = std::current_exception();
    }
    // The clean-up runs whatever happened above; the window goes once control is back in the loop.
    if (F_ProcessarContabilizacaoInconsistencia) {
        F_ProcessarContabilizacaoInconsistencia->deleteLater();
        F_ProcessarContabilizacaoInconsistencia = nullptr;
    }
    runBlock(error_statements::clearInconsistencies());
    if (failure)
        std::rethrow_exception(failure);
}

void TF_Erro::SpeedButton1Click() { setModalResult(platform::ui::ModalResult::Ok); }

void TF_Erro::Copiarinformaestcnicas1Click()
{
    // A text block is one line of the memo. With "A" and "B" shown and "T" as the raw message, the
    // clipboard gets the first title, A, B, an empty line, the second title and T, each ended by
    // CR LF.
    QStringList lines{QStringLiteral("****** Mensagem Exibida ******")};
    for (QTextBlock block = Memo1->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    if (Memo1->document()->isEmpty())
        lines.removeLast();  // an empty memo has no line
    lines << QString() << QStringLiteral("****** Mensagem Técnica ******") << sMensagemTecnica;
    const QString crlf = QStringLiteral("\r\n");
    platform::ui::services().setClipboardText(lines.join(crlf) + crlf);
}

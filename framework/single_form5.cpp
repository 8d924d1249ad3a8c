#include "framework/single_form5.h"

#include "platform/ui/db_grid.h"
#include "platform/ui/error_hook.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>

using platform::ui::guarded;
using platform::ui::guardedCall;

namespace {

bool isMemo(const QWidget *widget)
{
    return qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget);
}

} // namespace

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    // Sizeable, with system menu and minimise box but no maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(398, 210);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setKeyPreview(true);

    B_Sair = new platform::ui::ToolButton(QStringLiteral("&Sair"), style()->standardIcon(QStyle::SP_DialogCloseButton),
                                          ToolBar1);
    B_Sair->setToolTip(QStringLiteral("Fechar a tela"));
    ToolBar1->addControl(B_Sair);
    connect(B_Sair, &QToolButton::clicked, this, guarded([this] { B_SairClick(); }));

    PopupMenu3 = new QMenu(this);
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(Sair1, &QAction::triggered, this, guarded([this] { Sair1Click(); }));
    setPopupMenu(PopupMenu3);

    guardedCall([this] { FormCreate(); });
}

TF_Single_Form5::~TF_Single_Form5()
{
    guardedCall([this] { FormDestroy(); });
}

void TF_Single_Form5::B_SairClick() { close(); }

// Esc does whatever the close button currently does.
void TF_Single_Form5::Sair1Click() { B_Sair->click(); }

void TF_Single_Form5::FormCreate()
{
    // Lets the window messages already waiting be handled. User input waits: nothing typed or
    // clicked may run against a window still being built.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_Single_Form5::FormShow() {}

void TF_Single_Form5::FormDestroy() {}

void TF_Single_Form5::FormKeyPress(QChar &key)
{
    if (key != QChar(13))
        return;
    QWidget *active = focusWidget();
    if (isMemo(active))
        return;  // Enter starts a new line
    if (auto *grid = qobject_cast<platform::ui::DBGrid *>(active)) {
        // The selected column moves right and wraps; the grid still receives the Enter.
        const int next = grid->selectedIndex() >= grid->columnCount() - 1 ? 0 : grid->selectedIndex() + 1;
        grid->setSelectedIndex(next);
        return;
    }
    key = QChar();
    focusNextChild();  // exactly as Tab would
}

/*
 * Equips a consultation window with its tool bar and sorts a grid by the column whose title is
 * passed in. Sorting rewrites the query's SQL text: a marker comment shows where the ordering
 * starts, and the text from there on is replaced. Because a new statement loses its parameters,
 * their values are saved before the change and bound again before the query is opened.
 */
#include "framework/consult_form5.h"

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/services.h"

#include <QIcon>
#include <QStyle>

using platform::ui::guarded;

namespace {

const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

QIcon picture(const QString &themeName, QStyle::StandardPixmap fallback, const QStyle *style)
{
    // The style's standard icon is used when the icon theme has none of that name.
    return QIcon::fromTheme(themeName, style->standardIcon(fallback));
}

} // namespace

// Returns a changed copy of the lines. From "select * from t", the ORDER BY marker and "order by
// a", sorting by NOME gives the select, the marker and ORDER BY "NOME". A statement without the
// marker is kept whole and gets both markers appended, so the next sort finds the marker and
// replaces the ordering instead of adding a second one.
QStringList sortedByColumnStatement(const QStringList &statement, const QString &fieldName)
{
    QStringList lines = statement;
    qsizetype marker = -1;
    // The search runs backwards because the last marker counts; an earlier one, in a subquery for
    // instance, is left alone.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i].contains(kOrderByMarker)) {
            marker = i;
            break;
        }
    }
    if (marker > 0)
        lines.erase(lines.begin() + marker, lines.end());
    else
        lines.append(kWhereMarker);
    lines.append(kOrderByMarker);
    // The name is written as a quoted identifier, with a quote inside it doubled: a"b becomes
    // "a""b". Quoting also makes letter case count, so the field name must be spelt as the result
    // column is.
    lines.append(QStringLiteral("ORDER BY \"") + QString(fieldName).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                 QLatin1Char('"'));
    return lines;
}

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent) : TF_Single_Form5(parent)
{
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    ToolButton1 = new platform::ui::ToolDivider(8, ToolBar1);
    b_detalhe = new platform::ui::ToolButton(QStringLiteral("&Detalhes"),
                                             picture(QStringLiteral("document-properties"), QStyle::SP_FileDialogDetailedView, style()),
                                             ToolBar1);
    b_detalhe->setToolTip(QStringLiteral("Exibir detalhes do item selecionado"));
    b_grafico = new platform::ui::ToolButton(QStringLiteral("&Gráfico"),
                                             picture(QStringLiteral("x-office-spreadsheet"), QStyle::SP_FileDialogInfoView, style()),
                                             ToolBar1);
    b_grafico->setToolTip(QStringLiteral("Exibir o gráfico da consulta"));
    // The chart button starts hidden, but it is still added to the bar below and so has its place
    // when it is shown.
    b_grafico->hide();
    b_imprime = new platform::ui::ToolButton(QStringLiteral("&Imprime"),
                                             picture(QStringLiteral("document-print"), QStyle::SP_DriveFDIcon, style()), ToolBar1);
    b_imprime->setToolTip(QStringLiteral("Imprimir os dados da consulta"));
    B_Localiza = new platform::ui::ToolButton(QStringLiteral("&Localizar"),
                                              picture(QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView, style()),
                                              ToolBar1);
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));

    // The order of these calls, not the order of creation, sets the order on the bar: find,
    // details, print, chart.
    ToolBar1->addControl(ToolButton1);
    ToolBar1->addControl(B_Localiza);
    ToolBar1->addControl(b_detalhe);
    ToolBar1->addControl(b_imprime);
    ToolBar1->addControl(b_grafico);

    connect(B_Localiza, &QToolButton::clicked, this, guarded([this] { B_LocalizaClick(); }));
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

void TF_Consult_Form5::B_LocalizaClick()
{
    // focusWidget() is null when no child of the window has been given the focus.
    if (QWidget *active = focusWidget())
        active->clearFocus();
}

void TF_Consult_Form5::CliqueTitulo(platform::ui::DBGridColumn &column)
{
    // The object lives until the method returns, so it also spans the reopening of the query.
    const platform::ui::BusyCursor busy;
    platform::db::DataSource *source = column.grid()->dataSource();
    platform::db::Query *query = source ? source->dataSet() : nullptr;
    if (!query)
        return;
    // Replacing the statement clears the parameters; their values stay as bound.
    std::vector<std::pair<QString, platform::Variant>> bound;
    for (int i = 0; i < query->paramCount(); ++i) {
        // Parameters without a value are skipped, so they remain unbound in the new statement
        // instead of receiving an empty value.
        if (query->param(i).bound())
            bound.emplace_back(query->param(i).name(), query->param(i).value());
    }
    query->setSql(sortedByColumnStatement(query->sql(), column.fieldName()));
    // Values go back by name, not by position. A bound parameter must therefore stand before the
    // ORDER BY marker, since the text after it is dropped.
    for (const auto &[name, value] : bound)
        query->paramByName(name).setValue(value);
    query->open();
}

#include "loads/TF_ConsultaCargasExpedidas.h"
#include "loads/TF_ConsultaCargasExpedidasDetalhe.h"
#include "loads/num_edit.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "platform/db/query.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/db_lookup_combo_box.h"
#include "platform/ui/db_text.h"
#include "platform/ui/grid_view.h"
#include "tests/loads/inquiry_fixture.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_user.h"

#include <QApplication>
#include <QTest>
#include <memory>
#include <tuple>

namespace {

using platform::DateTime;
using testing_support::services;

using loads_testing::InquiryWindow;

TEST_F(InquiryWindow, StartsOnTodaysLoadsOfTheCurrentCompany)
{
    const DateTime today = DateTime::now().datePart();
    EXPECT_EQ(window->cmbEmpresa->keyValue().asInteger(), 1);
    EXPECT_EQ(window->EdtDataInicial->date(), today);
    EXPECT_EQ(window->EdtDataFinal->date(), today);
    EXPECT_EQ(window->Lbl_Transportadora->text(), QStringLiteral("<Todas>"));
    EXPECT_EQ(window->Lbl_Veiculo->text(), QStringLiteral("<Todos>"));
    ASSERT_TRUE(window->Qr_Romaneio.active());
    ASSERT_GT(window->Qr_Romaneio.recordCount(), 0) << "the demo data has loads dated today";
    EXPECT_TRUE(window->b_detalhe->isEnabled());
    for (window->Qr_Romaneio.first(); !window->Qr_Romaneio.eof(); window->Qr_Romaneio.next())
        EXPECT_EQ(window->Qr_Romaneio.fieldByName(QStringLiteral("DATA")).asDateTime().datePart(), today);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(InquiryWindow, LeavingACodeFieldClosesTheListOnlyOnAChange)
{
    const double carrier = firstValue(QStringLiteral("select min(sequencial_transportadora) from quarv_ven.transportadora"));
    const QString name = hostRun(QStringLiteral("select razao_social from quarv_ven.transportadora where sequencial_transportadora = :c"),
                                 {{QStringLiteral("c"), carrier}}).rows[0][0].asText();
    typeCode(window->Edt_Transportadora, QString::number(carrier));
    EXPECT_EQ(window->Lbl_Transportadora->text(), name);
    EXPECT_FALSE(window->Qr_Romaneio.active());

    window->B_LocalizaClick();
    ASSERT_TRUE(window->Qr_Romaneio.active());
    window->Edt_Transportadora->setFocus();
    QTest::keyClick(window->Edt_Transportadora, Qt::Key_Tab);  // same value
    EXPECT_TRUE(window->Qr_Romaneio.active());
    window->EdtDataInicial->setFocus();
    QTest::keyClick(window->EdtDataInicial, Qt::Key_Tab);
    EXPECT_TRUE(window->Qr_Romaneio.active());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(InquiryWindow, UnknownCodesWarnKeepTheCodeAndListNothing)
{
    const struct {
        TNumEdit *TF_ConsultaCargasExpedidas::*edit;
        QLabel *TF_ConsultaCargasExpedidas::*label;
        const char *message;
        platform::ui::MessageKind kind;
        const char *all;
    } cases[] = {
        {&TF_ConsultaCargasExpedidas::Edt_Transportadora, &TF_ConsultaCargasExpedidas::Lbl_Transportadora,
         "Atenção! Transportadora inválida ou não cadastrada.! ", platform::ui::MessageKind::Error, "<Todas>"},
        {&TF_ConsultaCargasExpedidas::Edt_Veiculo, &TF_ConsultaCargasExpedidas::Lbl_Veiculo,
         "Veículo inválido ou não cadastrado.", platform::ui::MessageKind::Warning, "<Todos>"},
    };
    for (const auto &c : cases) {
        services().reset();
        TNumEdit *edit = window.get()->*c.edit;
        typeCode(edit, QStringLiteral("98765"));
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages()[0].kind, c.kind);
        EXPECT_EQ((window.get()->*c.label)->text(), QString::fromUtf8(c.all));
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->value(), 98765);
        window->B_LocalizaClick();
        EXPECT_TRUE(window->Qr_Romaneio.active());
        EXPECT_EQ(window->Qr_Romaneio.recordCount(), 0);
        edit->setValue(0);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Tab);
    }
}

TEST_F(InquiryWindow, EndDateBeforeStartDateWarnsAndLeavesTheGridEmpty)
{
    window->EdtDataInicial->setDate(DateTime::fromDate(2024, 5, 11));
    window->EdtDataFinal->setDate(DateTime::fromDate(2024, 5, 10));
    platform::ui::guardedCall([&] { window->B_LocalizaClick(); });
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].text, QStringLiteral("ATENÇÃO: A data final deve ser maior ou igual a data inicial."));
    EXPECT_EQ(QApplication::focusWidget(), window->EdtDataInicial);
    EXPECT_FALSE(window->Qr_Romaneio.active());
    EXPECT_EQ(window->View_Romaneio->rowCount(), 0);
}

TEST_F(InquiryWindow, DetailsAndExportDoNothingOnAClosedList)
{
    window->Qr_Romaneio.close();
    testing_support::ScriptedUser user;  // no window may open
    window->b_detalheClick();
    window->SpB_ExcelClick();
    EXPECT_TRUE(services().saveRequests.isEmpty());
    EXPECT_TRUE(F_ConsultaCargasExpedidasDetalhe.isNull());
}

TEST_F(InquiryWindow, F3OpensTheLookupAndCancellingChangesNothing)
{
    for (TNumEdit *edit : {window->Edt_Transportadora, window->Edt_Veiculo}) {
        QString shown;
        testing_support::ScriptedUser user;
        user.onNextModal([&](QWidget *modal) {
            shown = QString::fromLatin1(modal->metaObject()->className());
            testing_support::closeModal(modal);
        });
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F3);
        EXPECT_EQ(shown, QStringLiteral("TF_PesquisaGlobal5"));
        EXPECT_EQ(edit->value(), 0);
        EXPECT_TRUE(window->Qr_Romaneio.active());
    }
}

TEST_F(InquiryWindow, DetailHeaderFollowsTheSelectedLoadAndTheOrderingSetting)
{
    ASSERT_GT(window->Qr_Romaneio.recordCount(), 0);
    window->Qr_Romaneio.last();
    const QString load = window->Qr_Romaneio.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asString();
    for (const auto &[setting, caption, width] : {std::tuple{1, "Ordem Carregamento", 100}, std::tuple{0, "Ordem Embarque", 70}}) {
        hostRun(QStringLiteral("update quarv.config_quarv set ordem_carregamento_romaneio = :v"), {{QStringLiteral("v"), setting}});
        QString header, columnCaption;
        int columnWidth = 0, rows = -1;
        testing_support::ScriptedUser user;
        user.onNextModal([&](QWidget *modal) {
            auto *details = qobject_cast<TF_ConsultaCargasExpedidasDetalhe *>(modal);
            ASSERT_NE(details, nullptr);
            header = details->DBTxt_Romaneio->text();
            auto *ordering = details->View_NotaSaida->columnByName(QStringLiteral("View_NotaSaidaORDEM_CARREGAMENTO"));
            columnCaption = ordering->caption();
            columnWidth = ordering->width();
            rows = details->Qr_NotaSaida.recordCount();
            testing_support::closeModal(modal);
        });
        window->b_detalheClick();
        EXPECT_EQ(header, load);
        EXPECT_EQ(columnCaption, QString::fromUtf8(caption));
        EXPECT_EQ(columnWidth, width);
        EXPECT_GT(rows, 0);
        EXPECT_TRUE(F_ConsultaCargasExpedidasDetalhe.isNull());
    }
}

} // namespace

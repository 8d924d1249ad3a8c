// The details window of a load as the user reads it: dates as dates, amounts right-aligned.
#include "loads/TF_ConsultaCargasExpedidasDetalhe.h"
#include "platform/ui/grid_view.h"
#include "tests/loads/inquiry_fixture.h"
#include "tests/support/scripted_user.h"

#include <QDateTime>

namespace {

using platform::Variant;

// Reaches the details window the way a user does, through the inquiry's current load and its
// button, so a test first selects a load, then changes its data, then reads.
class DetailWindow : public loads_testing::InquiryWindow {
protected:
    // Moves the inquiry to a listed load that has a transport document; false when none has.
    bool selectLoadWithTransportDocument()
    {
        // The search leaves the list standing on the load it found, and the details are opened for
        // that current load.
        platform::db::Query &loads = window->Qr_Romaneio;
        for (loads.first(); !loads.eof(); loads.next())
            if (loads.fieldByName(QStringLiteral("VALOR_PAGO_CTE")).asFloat() > 0)
                return true;
        return false;
    }

    // Opens the details of the selected load and runs `read` on them before closing.
    void readDetails(const std::function<void(TF_ConsultaCargasExpedidasDetalhe &)> &read)
    {
        // The script is queued before the click because the details window is modal: reading and
        // closing take place while `b_detalheClick` is still running.
        testing_support::ScriptedUser user;
        user.onNextModal([&](QWidget *modal) {
            auto *details = qobject_cast<TF_ConsultaCargasExpedidasDetalhe *>(modal);
            // A modal window of another kind fails the test but is still closed below, so the run
            // does not hang on it.
            EXPECT_NE(details, nullptr);
            if (details)
                read(*details);
            testing_support::closeModal(modal);
        });
        window->b_detalheClick();
    }
};

// Column names are the view's name followed by the field, such as "View_NotaSaidaVALOR_TOTAL". The
// result is used unchecked, so the field must have a column.
int columnOf(const platform::ui::GridView &view, const char *field)
{
    return view.columnByName(QStringLiteral("View_NotaSaida") + QLatin1String(field))->index();
}

TEST_F(DetailWindow, DatesShowTheDayOnlyAndTheTransportTotalIsRightAligned)
{
    ASSERT_TRUE(selectLoadWithTransportDocument());
    const Variant load = window->Qr_Romaneio.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).value();
    // The time 14:35:10 is there to be dropped: if the grid showed it, the text would differ from
    // "15/12/2026".
    const Variant afternoon(platform::DateTime::fromQDateTime(QDateTime(QDate(2026, 12, 15), QTime(14, 35, 10))));
    hostRun(QStringLiteral("update quarv_mat.nota_saida set data_emissao = :d, data_saida = :d where sequencial_romaneio = :r"),
            {{QStringLiteral("d"), afternoon}, {QStringLiteral("r"), load}});
    // No condition here: all incoming invoices get the date, so the load's transport documents
    // have it whichever invoices they belong to.
    hostRun(QStringLiteral("update quarv_mat.nota_entrada set data_emissao = :d"), {{QStringLiteral("d"), afternoon}});

    readDetails([](TF_ConsultaCargasExpedidasDetalhe &details) {
        const platform::ui::GridView &view = *details.View_NotaSaida;
        const platform::ui::DataSetModel &model = *view.dataModel();
        ASSERT_GT(model.rowCount(), 0);
        // Invoices without a transport document show an empty date and are passed over. The count
        // makes sure that at least one date was really compared.
        int transportRows = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            EXPECT_EQ(model.displayText(row, columnOf(view, "DATA_EMISSAO")), QStringLiteral("15/12/2026"));
            EXPECT_EQ(model.displayText(row, columnOf(view, "DATA_SAIDA")), QStringLiteral("15/12/2026"));
            const QString transportDate = model.displayText(row, columnOf(view, "DATA_EMISSAO_CTE"));
            if (!transportDate.isEmpty()) {
                EXPECT_EQ(transportDate, QStringLiteral("15/12/2026"));
                ++transportRows;
            }
        }
        EXPECT_GT(transportRows, 0);

        // The role also carries vertical flags, so the mask leaves just the horizontal part to
        // compare.
        const auto alignment = [&](const char *field) {
            const QVariant value = model.data(model.index(0, columnOf(view, field)), Qt::TextAlignmentRole);
            return value.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
        };
        for (const char *amount : {"VALOR_TOTAL", "VALOR_TOTAL_CTE"})
            EXPECT_EQ(alignment(amount), Qt::AlignRight) << amount;
    });
}

TEST_F(DetailWindow, TheTransportFooterIsRightAlignedAlsoWithoutTransportDocuments)
{
    // The load starts with a transport document and loses it in the delete below, so the footer
    // adds up nothing but zeros.
    ASSERT_TRUE(selectLoadWithTransportDocument());
    const Variant load = window->Qr_Romaneio.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).value();
    hostRun(QStringLiteral("delete from quarv_mat.nota_entrada_documentos where nota_saida_relacionada in "
                           "(select sequencial_nota_saida from quarv_mat.nota_saida where sequencial_romaneio = :r)"),
            {{QStringLiteral("r"), load}});

    readDetails([](TF_ConsultaCargasExpedidasDetalhe &details) {
        const platform::ui::GridView &view = *details.View_NotaSaida;
        const platform::ui::DataSetModel &model = *view.dataModel();
        ASSERT_GE(model.rowCount(), 2);  // the invoices after the first count 0 in the footer's sum
        const int transportTotal = columnOf(view, "VALOR_TOTAL_CTE");
        // A sum of zero is written out as "0,00" and not left blank, and its alignment is asked of
        // the summary, apart from that of the cells.
        EXPECT_EQ(model.summaryText(transportTotal), QStringLiteral("0,00"));
        EXPECT_EQ(model.summaryAlignment(transportTotal) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_EQ(model.summaryAlignment(columnOf(view, "VALOR_TOTAL")) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    });
}

} // namespace

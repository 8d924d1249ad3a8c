/*
 * Checks small lookups and validations that the windows share: company name, configuration value,
 * current company, server time and date range. The lookups run against the database bound by the
 * fixture, with rows put in through hostRun() and read back through the routine under test. The
 * date check instead works on real edits in an active window, because it moves the focus as well
 * as returning a result.
 */
#include "framework/shared_routines.h"
#include "platform/core/errors.h"
#include "platform/db/server_clock.h"
#include "tests/support/module_fixture.h"
#include "tests/support/recording_services.h"

#include "session/data_module_library.h"

#include <QApplication>
#include <QLineEdit>

namespace {

using platform::DateTime;

class SharedRoutines : public testing_support::BoundModuleFixture {
protected:
    void addCompany(int code, const QString &name)
    {
        hostRun(QStringLiteral("insert into quarv_fis.empresa (codigo_empresa, razao_social) values (:c, :n)"),
                {{QStringLiteral("c"), code}, {QStringLiteral("n"), name}});
    }
};

TEST_F(SharedRoutines, CompanyName)
{
    addCompany(7, QStringLiteral("Frigorífico São João ltda"));
    // Only the unaccented letters are raised: "í" and "ã" stay small. An upper-casing that follows
    // Unicode would turn them into capitals and fail here.
    EXPECT_EQ(CompanyName(7), QStringLiteral("FRIGORíFICO SãO JOãO LTDA"));
    // A code with no row gives an empty name, not an error.
    EXPECT_EQ(CompanyName(8), QString());

    // No company: answered without the database, so it works even unbound.
    DataModule_Library->Database1.close();
    DataModule_Library->Database1.setParams({});
    EXPECT_EQ(CompanyName(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(CompanyName(-1), QStringLiteral("<Todas>"));
}

TEST_F(SharedRoutines, ConfigValue)
{
    // With no configuration row the value is null. Once the row exists, the lower-case column name
    // below finds it too.
    EXPECT_TRUE(ConfigValue(QStringLiteral("ORDEM_CARREGAMENTO_ROMANEIO")).isNull());  // no row
    hostRun(QStringLiteral("insert into quarv.config_quarv (ordem_carregamento_romaneio) values (1)"));
    EXPECT_EQ(ConfigValue(QStringLiteral("ordem_carregamento_romaneio")).asInteger(), 1);
    EXPECT_THROW(ConfigValue(QStringLiteral("COLUNA_QUE_NAO_EXISTE")), platform::DatabaseError);
    // Text that is more than a single column name must raise an error and not return a value.
    EXPECT_THROW(ConfigValue(QStringLiteral("1 FROM DUAL UNION SELECT 2")), platform::Error);
}

TEST_F(SharedRoutines, CurrentCompanyAndServerClock)
{
    EXPECT_EQ(CurrentCompany().asInteger(), 1);
    hostRun(QStringLiteral("begin QUARV.PKG_QUARV.SET_EMPRESA(:e); end;"), {{QStringLiteral("e"), 12}});
    // The value follows the company set in the session, so it must be read again after each change
    // and not kept.
    EXPECT_EQ(CurrentCompany().asInteger(), 12);

    const DateTime fixed = DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 10), QTime(8, 30, 15)));
    // Fixes the clock at one instant, so that the equality below cannot fail through time passing
    // between two readings.
    platform::db::setClock([fixed] { return fixed; });
    EXPECT_EQ(ServerClock(), fixed);
}

TEST_F(SharedRoutines, CheckDateRange)
{
    const DateTime may10 = DateTime::fromDate(2024, 5, 10);
    const DateTime may11 = DateTime::fromDate(2024, 5, 11);
    const QString start = QStringLiteral("ATENÇÃO: É necessário informar a data inicial.");
    const QString end = QStringLiteral("ATENÇÃO: É necessário informar a data final.");
    const QString order = QStringLiteral("ATENÇÃO: A data final deve ser maior ou igual a data inicial.");
    // Declared before the edits, so they are destroyed first and detach from it. In the other
    // order the window would try to delete edits that live on the stack.
    QWidget window;
    QLineEdit startEdit(&window), endEdit(&window), elsewhere(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    // Equal dates are a valid range. When both dates are missing, only the start is reported, so
    // the checks run start, end, then order, and stop at the first failure.
    const struct {
        DateTime from, to;
        bool valid;
        QString message;
        QLineEdit *focus;
    } cases[] = {
        {may10, may10, true, {}, &elsewhere},     {may10, may11, true, {}, &elsewhere},
        {may11, may10, false, order, &startEdit}, {DateTime(), DateTime(), false, start, &startEdit},
        {may10, DateTime(), false, end, &endEdit},
    };
    for (const auto &c : cases) {
        testing_support::services().reset();
        // The focus is parked on a third edit first, so a valid range can be seen to leave it
        // there and an invalid one to move it to the edit at fault.
        elsewhere.setFocus();
        EXPECT_EQ(CheckDateRange(&startEdit, &endEdit, c.from, c.to), c.valid);
        ASSERT_EQ(testing_support::services().messages.size(), c.valid ? 0 : 1);
        if (!c.valid) {
            EXPECT_EQ(testing_support::services().messages[0].text, c.message);
            EXPECT_EQ(testing_support::services().messages[0].kind, platform::ui::MessageKind::Warning);
        }
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
    }
    // Without edits nothing moves the focus.
    elsewhere.setFocus();
    // The result is still false with null edits; only the move of the focus is skipped.
    EXPECT_FALSE(CheckDateRange(nullptr, nullptr, may11, may10));
    EXPECT_EQ(QApplication::focusWidget(), &elsewhere);
}

} // namespace

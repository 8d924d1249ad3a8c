// What start-up sets up in the host's application: Qt's own texts and the controls' locale follow
// the module's language; numbers and dates in grids follow the regional settings.
#include "module/module_startup.h"
#include "platform/core/format_settings.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/data_set_model.h"
#include "platform/ui/date_edit.h"
#include "tests/support/module_fixture.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolButton>

namespace {

// A host whose controls speak American English and that installs no translation of its own.
class ModuleLanguage : public testing_support::ModuleFixture {
protected:
    void SetUp() override
    {
        pinned_ = QLocale();
        QLocale::setDefault(hostLocale());
        ModuleFixture::SetUp();
    }
    void TearDown() override
    {
        ModuleFixture::TearDown();
        QLocale::setDefault(pinned_);
    }

    static QLocale hostLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

    void bindWithLanguage(const QString &language)
    {
        hostRun(QStringLiteral("insert into quarv.quarv_session (name, c_value, n_value) values ('*BDE*LANGUAGE', :v, 1)"),
                {{QStringLiteral("v"), language}});
        bind();
    }
    static QString yesButtonText()
    {
        const QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No);
        return box.button(QDialogButtonBox::Yes)->text();
    }
    // The month the date edit's calendar shows for 10/05/2024.
    static QString calendarMonth()
    {
        platform::ui::DateEdit edit;
        edit.setDate(platform::DateTime::fromDate(2024, 5, 10));
        edit.showCalendar();
        const auto *month = edit.findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        return month ? month->text() : QString();
    }

    QLocale pinned_;
};

TEST_F(ModuleLanguage, QtTextsAndCalendarArePortugueseWhileTheLanguageIs)
{
    EXPECT_EQ(yesButtonText(), QStringLiteral("&Sim"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Save"), QStringLiteral("&Salvar"));
    EXPECT_EQ(calendarMonth(), QStringLiteral("maio"));

    bindWithLanguage(QStringLiteral("3"));
    EXPECT_EQ(yesButtonText(), QStringLiteral("&Yes"));
    EXPECT_EQ(calendarMonth(), QStringLiteral("May"));
    EXPECT_EQ(QLocale(), hostLocale());

    bind();  // no session rows: language 1 again
    EXPECT_EQ(yesButtonText(), QStringLiteral("&Sim"));
    bind();

    // However often Portuguese was chosen, the release leaves the host as it was.
    ModuleRelease();
    EXPECT_EQ(yesButtonText(), QStringLiteral("&Yes"));
    EXPECT_EQ(QLocale(), hostLocale());
}

using RegionalFormats = testing_support::BoundModuleFixture;

// A workstation that names no region: grid numbers take the separators of the dates' locale,
// Brazilian Portuguese, as the module's settings do on first use.
TEST_F(RegionalFormats, GridNumbersAgreeWithTheDatesWithoutRegionalSettings)
{
    const platform::FormatSettings pinned = platform::moduleFormatSettings();
    const QByteArray testLocale = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C");
    platform::moduleFormatSettings() = platform::FormatSettings::regional();
    qputenv("LC_ALL", testLocale);

    platform::db::Query query;
    query.setSql(QStringLiteral("select 12000 VALOR, to_date('10/05/2024', 'dd/mm/yyyy') DATA from dual"));
    query.open();
    platform::db::DataSource source;
    source.setDataSet(&query);
    platform::ui::DataSetModel model;
    model.setDataSource(&source);
    std::vector<platform::ui::ColumnSpec> columns(2);
    columns[0].binding = platform::ui::FieldBinding::byName(QStringLiteral("VALOR"));
    columns[0].displayFormat = QStringLiteral("#,###,###,##0.00");
    columns[1].binding = platform::ui::FieldBinding::byName(QStringLiteral("DATA"));
    model.setColumns(columns);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("12.000,00"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("10/05/2024"));

    platform::moduleFormatSettings() = pinned;
}

} // namespace

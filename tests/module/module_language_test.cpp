// Qt's own texts and the locale of the module's windows follow the module's language, while the
// host's windows and default locale stay the host's; numbers and dates in grids follow the regional
// settings.
#include "module/module_application.h"
#include "module/module_startup.h"
#include "platform/core/format_settings.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/i18n/qt_language.h"
#include "platform/ui/data_set_model.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/form.h"
#include "tests/support/module_fixture.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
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

    QLocale pinned_;
};

// A window of the host's own: a message box and a button box.
struct HostTexts {
    QString yes;
    QString cancel;

    static HostTexts now()
    {
        QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No);
        QMessageBox message;
        message.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        return {box.button(QDialogButtonBox::Yes)->text(), message.button(QMessageBox::Cancel)->text()};
    }
};

// A window of the module, shown: its buttons' texts and the month its date edit's calendar shows
// for 10/05/2024.
struct ModuleTexts {
    QString yes;
    QString month;
    QLocale locale;

    static ModuleTexts shown()
    {
        platform::ui::Form window(ModuleApplication::owner());
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, &window);
        auto *edit = new platform::ui::DateEdit(&window);
        window.show();
        edit->setDate(platform::DateTime::fromDate(2024, 5, 10));
        edit->showCalendar();
        QCoreApplication::sendPostedEvents();
        const auto *month = edit->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        return {buttons->button(QDialogButtonBox::Yes)->text(), month ? month->text() : QString(), window.locale()};
    }
};

TEST_F(ModuleLanguage, TheModulesWindowsArePortugueseAndTheHostsStayItsOwn)
{
    // The host changes its locale after loading the library.
    const QLocale hostLater(QLocale::German, QLocale::Germany);
    QLocale::setDefault(hostLater);

    const ModuleTexts portuguese = ModuleTexts::shown();
    EXPECT_EQ(portuguese.yes, QStringLiteral("&Sim"));
    EXPECT_EQ(portuguese.month, QStringLiteral("maio"));
    EXPECT_EQ(portuguese.locale, QLocale(QLocale::Portuguese, QLocale::Brazil));
    // A message box of the module shown without an owner speaks the module's language too.
    {
        QMessageBox box;
        platform::i18n::markModuleWindow(box);
        box.setStandardButtons(QMessageBox::Yes);
        box.show();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
    }
    QCoreApplication::sendPostedEvents();
    // Once no window of the module is up, the host's own windows speak as before.
    const HostTexts host = HostTexts::now();
    EXPECT_EQ(host.yes, QStringLiteral("&Yes"));
    EXPECT_EQ(host.cancel, QStringLiteral("Cancel"));
    EXPECT_EQ(QLocale(), hostLater);

    // Another language leaves Qt's texts and the locale to the host, also in the module's windows.
    bindWithLanguage(QStringLiteral("3"));
    const ModuleTexts english = ModuleTexts::shown();
    EXPECT_EQ(english.yes, QStringLiteral("&Yes"));
    EXPECT_EQ(english.locale, hostLater);

    bind();  // no session rows: language 1 again
    EXPECT_EQ(ModuleTexts::shown().yes, QStringLiteral("&Sim"));

    // The release keeps the locale the host has now, not the one it had at load time.
    ModuleRelease();
    EXPECT_EQ(HostTexts::now().yes, QStringLiteral("&Yes"));
    EXPECT_EQ(QLocale(), hostLater);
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

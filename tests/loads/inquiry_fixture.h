#pragma once
// The shipped-loads inquiry on a small demo database, opened modelessly as the host's menu would.
#include "loads/TF_ConsultaCargasExpedidas.h"
#include "loads/num_edit.h"
#include "tests/support/module_fixture.h"
#include "tests/support/recording_services.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace loads_testing {

class InquiryWindow : public testing_support::BoundModuleFixture {
protected:
    void SetUp() override
    {
        BoundModuleFixture::SetUp();
        // The window keeps its grid layout in the user's settings: a folder of the test's own.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
        erpdb::DemoOptions options;
        options.loads = 120;
        erpdb::fillDemoData(*host, options);
        window = std::make_unique<TF_ConsultaCargasExpedidas>();
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        window.reset();
        BoundModuleFixture::TearDown();
    }
    double firstValue(const QString &sql)
    {
        const auto result = hostRun(sql);
        return result.rows.empty() ? 0 : result.rows[0][0].asFloat();
    }
    // Types a code into a code field and leaves it with Tab.
    void typeCode(TNumEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    const QList<testing_support::RecordedMessage> &messages() { return testing_support::services().messages; }

    QTemporaryDir settingsFolder;
    std::unique_ptr<TF_ConsultaCargasExpedidas> window;
};

} // namespace loads_testing

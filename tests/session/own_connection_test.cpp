#include "framework/shared_routines.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "session/data_module_library.h"
#include "tests/support/module_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>

namespace {

// Data_Base without a host handle opens its own connection from the installation's settings.
class OwnConnection : public testing_support::ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        configPath = folder.filePath(QStringLiteral("cargas.conf"));
        qputenv("CARGAS_CONFIG", configPath.toLocal8Bit());
        startProfile = DataModule_Library->Database1.params();
    }
    void TearDown() override
    {
        qunsetenv("CARGAS_CONFIG");
        ModuleFixture::TearDown();
    }
    void writeConfig(const QString &rolePassword)
    {
        QFile file(configPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("SERVER NAME=%1\nROLE PASSWORD=%2\n").arg(database.path(), rolePassword).toUtf8());
    }
    void useProfile(const QStringList &extra)
    {
        DataModule_Library->Database1.setParams(QStringList{QStringLiteral("SERVER NAME=") + database.path()} + extra);
    }
    QString monthName()
    {
        platform::db::Query query;
        query.setSql(QStringLiteral("select to_char(date '2024-02-10', 'mon') m from dual"));
        query.open();
        return query.fieldByName(QStringLiteral("M")).asString();
    }

    QTemporaryDir folder;
    QString configPath;
    QStringList startProfile;  // the profile Data_Base has after start-up
};

TEST_F(OwnConnection, RunsTheLoginStepsWithTheProfilesDefaultCompany)
{
    writeConfig(database.rolePassword());
    const struct {
        QStringList profile;
        int company;
    } cases[] = {{{QStringLiteral("DEFAULT COMPANY=5")}, 5}, {{}, 1}, {{QStringLiteral("DEFAULT COMPANY=abc")}, 1}};
    for (const auto &c : cases) {
        DataModule_Library->Database1.close();
        useProfile(c.profile);
        EXPECT_EQ(CurrentCompany().asInteger(), c.company) << c.profile.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(DataModule_Library->Database1.connected());
        EXPECT_FALSE(DataModule_Library->Database1.attached());
        EXPECT_EQ(monthName(), QStringLiteral("fev"));  // NLS parameters set
    }
}

TEST_F(OwnConnection, AFailingLoginStepStopsTheRestAndReachesTheStatement)
{
    writeConfig(QStringLiteral("WRONGPASSWORD"));
    useProfile({QStringLiteral("DEFAULT COMPANY=5")});
    try {
        CurrentCompany();
        FAIL() << "the wrong role password was accepted";
    } catch (const platform::DatabaseError &e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("WRONGPASSWORD"))) << "the secret leaked into the message";
    }
    EXPECT_FALSE(DataModule_Library->Database1.connected());

    writeConfig(QString());  // no password configured: refused before any statement
    EXPECT_THROW(CurrentCompany(), platform::Error);
}

TEST_F(OwnConnection, ABrokenConfigurationIsReportedWhenTheConnectionOpensAndAFixedOneIsUsedNext)
{
    const QString native = QDir::toNativeSeparators(configPath);
    const struct {
        const char *name;
        std::function<void()> breakIt;
        QString message;
    } cases[] = {
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(configPath)); },
         QStringLiteral("Não foi possível ler a configuração da instalação %1: o caminho é uma pasta, não um arquivo.").arg(native)},
        {"no server", [&] { QFile::remove(configPath); },
         QStringLiteral("A configuração da instalação %1 não informa o servidor do banco (SERVER NAME).").arg(native)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DataModule_Library->Database1.close();
        DataModule_Library->Database1.setParams(startProfile);
        c.breakIt();
        try {
            CurrentCompany();
            ADD_FAILURE() << "connected without a usable configuration";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_FALSE(DataModule_Library->Database1.connected());

        QDir().rmdir(configPath);
        writeConfig(database.rolePassword());
        EXPECT_EQ(CurrentCompany().asInteger(), 1);  // DEFAULT COMPANY of the configured profile
        EXPECT_EQ(DataModule_Library->Database1.param(QStringLiteral("SERVER NAME")), database.path());
    }
}

} // namespace

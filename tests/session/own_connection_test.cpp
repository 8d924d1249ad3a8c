/*
 * Checks the path where the module has no host connection and opens its own from a configuration
 * file. Each test writes that file and sets a profile, then calls CurrentCompany, whose first
 * statement opens the connection and runs the login steps; errors from the file, the login or a
 * lock surface from that call. A connection that is already open would skip these steps, so tests
 * that repeat them close it first. The file's parsing is also checked directly through
 * InstallationConfig::load.
 */
#include "framework/shared_routines.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "session/data_module_library.h"
#include "session/installation_config.h"
#include "tests/support/module_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>
#include <sqlite3.h>

namespace {

// Data_Base without a host handle opens its own connection from the installation's settings.
class OwnConnection : public testing_support::ModuleFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the start-up profile is read from the module's
        // database below.
        ModuleFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Just the path is fixed here; no file exists until a test calls writeConfig, and some
        // tests rely on that.
        configPath = folder.filePath(QStringLiteral("cargas.conf"));
        qputenv("CARGAS_CONFIG", configPath.toLocal8Bit());
        startProfile = DataModule_Library->Database1.params();
    }
    void TearDown() override
    {
        qunsetenv("CARGAS_CONFIG");
        ModuleFixture::TearDown();
    }
    // Replaces the whole file, so no setting survives from an earlier case. The extra lines come
    // last because they may open a section, which would otherwise swallow the server and password
    // keys.
    void writeConfig(const QString &rolePassword, const QString &moreLines = QString())
    {
        QFile file(configPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("SERVER NAME=%1\nROLE PASSWORD=%2\n%3").arg(database.path(), rolePassword, moreLines).toUtf8());
    }
    // Drops the previous profile entirely; a DEFAULT COMPANY left out of extra is therefore really
    // missing.
    void useProfile(const QStringList &extra)
    {
        DataModule_Library->Database1.setParams(QStringList{QStringLiteral("SERVER NAME=") + database.path()} + extra);
    }
    // Shows the session's date language: February is "fev" in Portuguese but "feb" in English.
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
        // Closing forces the next statement to log in again with the new profile.
        DataModule_Library->Database1.close();
        useProfile(c.profile);
        // A missing or non-numeric DEFAULT COMPANY falls back to company 1.
        EXPECT_EQ(CurrentCompany().asInteger(), c.company) << c.profile.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(DataModule_Library->Database1.connected());
        EXPECT_FALSE(DataModule_Library->Database1.attached());
        EXPECT_EQ(monthName(), QStringLiteral("fev"));  // NLS parameters set
    }
}

TEST_F(OwnConnection, AFailingLoginStepStopsTheRestAndReachesTheStatement)
{
    // The file is readable and names the right server, so the failure comes from the login step
    // that uses the role password.
    writeConfig(QStringLiteral("WRONGPASSWORD"));
    useProfile({QStringLiteral("DEFAULT COMPANY=5")});
    try {
        CurrentCompany();
        FAIL() << "the wrong role password was accepted";
    } catch (const platform::DatabaseError &e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("WRONGPASSWORD"))) << "the secret leaked into the message";
    }
    // The connection must not stay half set up: after a failed step it counts as closed, and the
    // next statement has to log in again.
    EXPECT_FALSE(DataModule_Library->Database1.connected());

    // The previous failure left the connection closed, so this call reads the configuration anew.
    writeConfig(QString());  // no password configured: refused before any statement
    EXPECT_THROW(CurrentCompany(), platform::Error);
}

// Each case breaks the file, checks the exact message, then repairs the file and connects in the
// same process, which shows that a failed attempt is not remembered. The folder case has to come
// first: mkdir needs the path to be free, and later cases find the file written by the previous
// repair.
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
        {"no file", [&] { QFile::remove(configPath); },
         QStringLiteral("A configuração da instalação %1 não existe: crie o arquivo com o servidor do banco (SERVER NAME) "
                        "ou informe outro em CARGAS_CONFIG.")
             .arg(native)},
        {"no server",
         [&] {
             QFile file(configPath);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("LOCK TIMEOUT=5\n");
         },
         QStringLiteral("A configuração da instalação %1 não informa o servidor do banco (SERVER NAME).").arg(native)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DataModule_Library->Database1.close();
        // Back to the start-up profile, so that the server must come from the configuration file
        // and not from a path set by the last successful connection.
        DataModule_Library->Database1.setParams(startProfile);
        c.breakIt();
        try {
            CurrentCompany();
            ADD_FAILURE() << "connected without a usable configuration";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_FALSE(DataModule_Library->Database1.connected());

        // Clears the folder left by the first case, which would keep writeConfig from opening the
        // file. In the other cases there is no folder and the call does nothing.
        QDir().rmdir(configPath);
        writeConfig(database.rolePassword());
        EXPECT_EQ(CurrentCompany().asInteger(), 1);  // DEFAULT COMPANY of the configured profile
        EXPECT_EQ(DataModule_Library->Database1.param(QStringLiteral("SERVER NAME")), database.path());
    }
}

TEST_F(OwnConnection, LockTimeoutIsReadInWholeSecondsWithFiveWhenMissing)
{
    // Loading without a file gives the defaults and does not throw; the complaint about a missing
    // file appears when a connection is opened.
    EXPECT_EQ(InstallationConfig::load().lockTimeout, std::chrono::seconds(5));  // no file at all
    const struct {
        const char *line;
        int seconds;  // -1: refused
    } cases[] = {
        {"", 5}, {"LOCK TIMEOUT=12\n", 12}, {"lock timeout = 0\n", 0}, {"LOCK TIMEOUT=abc\n", -1},
        {"LOCK TIMEOUT=-1\n", -1}, {"LOCK TIMEOUT=2.5\n", -1}, {"LOCK TIMEOUT=\n", -1},
    };
    // Zero is a valid timeout, and key case and blanks around the equals sign don't matter. A key
    // that is present with an empty value is refused, unlike a missing key, which means 5.
    for (const auto &c : cases) {
        writeConfig(database.rolePassword(), QString::fromUtf8(c.line));
        if (c.seconds >= 0) {
            EXPECT_EQ(InstallationConfig::load().lockTimeout, std::chrono::seconds(c.seconds)) << c.line;
            continue;
        }
        try {
            InstallationConfig::load();
            ADD_FAILURE() << "accepted " << c.line;
        } catch (const platform::Error &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Valor inválido para LOCK TIMEOUT"))) << e.message().toStdString();
        }
    }
}

// A section line qualifies the keys below it; the connection's keys stay outside any section.
TEST_F(OwnConnection, InquiryAnalysisIsSwitchedOnInItsSection)
{
    // Section, key and value ignore case and surrounding blanks. A key counts only inside its own
    // section: LOCK TIMEOUT=abc below [consulta] is not the connection's timeout, so it is neither
    // used nor refused and the default of 5 holds. The value "sim" is refused instead of being
    // read as false.
    const struct {
        const char *lines;
        bool analysis;
        int lockTimeout;  // -1: the file is refused
    } cases[] = {
        {"", false, 5},
        {"[consulta]\nanalise=true\n", true, 5},
        {"[ Consulta ]\nANALISE = TRUE\n", true, 5},
        {"[consulta]\nanalise=false\n", false, 5},
        {"analise=true\n", false, 5},                              // outside its section
        {"[outra]\nanalise=true\n[consulta]\n", false, 5},       // another section's key
        {"[consulta]\nanalise=true\nLOCK TIMEOUT=abc\n", true, 5}, // a section's unknown key
        {"LOCK TIMEOUT=9\n[consulta]\nanalise=true\n", true, 9},
        {"[consulta]\nanalise=sim\n", false, -1},
    };
    for (const auto &c : cases) {
        writeConfig(database.rolePassword(), QString::fromUtf8(c.lines));
        if (c.lockTimeout < 0) {
            try {
                InstallationConfig::load();
                ADD_FAILURE() << "accepted " << c.lines;
            } catch (const platform::Error &e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Valor inválido para [consulta] analise"))) << e.message().toStdString();
            }
            continue;
        }
        const InstallationConfig config = InstallationConfig::load();
        EXPECT_EQ(config.inquiry.analysis, c.analysis) << c.lines;
        EXPECT_EQ(config.lockTimeout, std::chrono::seconds(c.lockTimeout)) << c.lines;
        // The server line stands above the section lines, so a section must not affect it.
        EXPECT_EQ(config.serverName, database.path()) << c.lines;
    }
}

TEST_F(OwnConnection, WaitsForAnotherConnectionsLockAsLongAsConfigured)
{
    writeConfig(database.rolePassword(), QStringLiteral("LOCK TIMEOUT=1\n"));
    useProfile({});
    // A plain SQLite connection to the same file plays the other program. Its exclusive
    // transaction keeps the module's statements out until the rollback.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(database.path().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);

    QElapsedTimer clock;
    clock.start();
    try {
        CurrentCompany();
        ADD_FAILURE() << "the statement went through another connection's exclusive lock";
    } catch (const platform::DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("O banco de dados está bloqueado por outra conexão"))) << e.message().toStdString();
    }
    // The configured second is 1000 ms; the limit of 990 leaves 10 ms for timer rounding.
    EXPECT_GE(clock.elapsed(), 990) << "gave up before the configured timeout";

    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same call succeeds once the lock is gone, without any reset in between. The profile
    // names no company, hence 1.
    EXPECT_EQ(CurrentCompany().asInteger(), 1);
}

} // namespace

// cargas-host: a small stand-in for the ERP. It opens the ERP database, logs in, writes the session
// rows, loads libcargas.so, hands its connection over with DBSync and offers the module's windows
// from its menu. Usage: cargas-host [DATABASE_FILE] [--company N]
#include "host/host_main_window.h"
#include "host/host_session.h"
#include "host/module_library.h"
#include "platform/core/errors.h"
#include "platform/ui/services.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cargas-host"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("database"), QStringLiteral("ERP database file (default var/demo.db)"));
    parser.addOption({QStringLiteral("company"), QStringLiteral("Company to log in with."), QStringLiteral("N"), QStringLiteral("1")});
    parser.process(app);
    const QString file = parser.positionalArguments().value(0, QStringLiteral("var/demo.db"));

    try {
        if (!QFile::exists(file))
            throw platform::Error(QStringLiteral("Banco de dados %1 não encontrado. Crie-o com: cargas erpdb demo %1").arg(file));
        HostSession session(QDir(file).absolutePath(), parser.value(QStringLiteral("company")).toDouble());
        session.writeSessionRows(1);
        auto module = std::make_unique<ModuleLibrary>(ModuleLibrary::besideExecutable());
        module->dbSync(session.handle());

        HostMainWindow window(*module, {});
        window.show();
        const int status = app.exec();
        module->libExit();
        return status;
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "cargas-host: %s\n", qPrintable(e.message()));
        platform::ui::services().messageBox(platform::ui::MessageKind::Error, e.message(), QStringLiteral("cargas-host"),
                                            platform::ui::ButtonOk);
        return 1;
    }
}

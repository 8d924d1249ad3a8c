// cargas: the module's work from the command line, for scripts, nightly jobs and checks.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/interruption.h"
#include "platform/core/errors.h"
#include "platform/ui/session_environment.h"

#include <QApplication>
#include <cstdio>

namespace {

const char kUsageLine[] = "uso: cargas <comando> [opções]\n";

const char kUsageNotes[] =
    "\n"
    "BANCO é um arquivo de banco de dados, ou uma URI do PostgreSQL (postgresql://usuario@host:porta/banco)\n"
    "ou uma cadeia de conexão chave=valor; a senha vem de PGPASSWORD ou de ~/.pgpass.\n"
    "Opções: --nome valor ou --nome=valor. Datas no formato AAAA-MM-DD.\n"
    "Saída: 0 sucesso, 1 erro, 2 argumentos inválidos. cargas <comando> --help mostra um comando.\n";

const cli::Command kCommands[] = {
    {"erpdb", cli::runErpdb,
     "  erpdb init BANCO [--role-password-file ARQUIVO | --role-password -]\n"
     "                                       cria um banco do ERP vazio\n"
     "  erpdb demo BANCO [--loads N] [--seed S] [--role-password-file ARQUIVO | --role-password -]\n"
     "                                       cria um banco preenchido com dados de demonstração\n"
     "        a senha do papel vem de ARQUIVO, da entrada padrão (-) ou de CARGAS_ROLE_PASSWORD;\n"
     "        sem nenhum deles, uma nova é gerada\n"},
    {"sql", cli::runSql,
     "  sql --db BANCO [--company N]       executa os comandos da entrada padrão (linhas '/' ou ';' os separam)\n"},
    {"loads", cli::runLoads,
     "  loads --db BANCO --company N --from D --to D [--carrier N] [--vehicle N]\n"
     "        [--format table|csv|json] [--out ARQUIVO.xlsx|ARQUIVO.xls]\n"
     "        [--group-by carrier|vehicle|region|uf|transport|month]\n"
     "                                       a consulta de cargas expedidas; agrupada: uma linha por grupo\n"
     "                                       (com --out ARQUIVO.xlsx, e um gráfico de frete previsto x pago)\n"},
    {"load-documents", cli::runLoadDocuments,
     "  load-documents --db BANCO --load N [--format table|csv|json]\n"
     "                                       os documentos de um romaneio\n"},
    {"print-bills", cli::runPrintBills,
     "  print-bills --db BANCO --layout brantol|selvaris --company N --from D --to D\n"
     "        [--status PIC] [--bills N,N,...] [--out ARQUIVO.txt|ARQUIVO.prn|ARQUIVO.pdf] [--printer FILA]\n"
     "                                       imprime conhecimentos de frete num arquivo e/ou como um\n"
     "                                       trabalho ESC/P numa fila de impressão (mostra o número do trabalho)\n"},
};

// The usage of one command, or of all when `command` is null.
QString usage(const cli::Command *command)
{
    QString text = QString::fromUtf8(kUsageLine) + QStringLiteral("\ncomandos:\n");
    for (const cli::Command &c : kCommands) {
        if (!command || command == &c)
            text += QString::fromUtf8(c.usage);
    }
    return text + QString::fromUtf8(kUsageNotes);
}

int usageError(const QString &message, const cli::Command *command = nullptr)
{
    std::fprintf(stderr, "cargas: %s\n%s", qPrintable(message), qPrintable(usage(command)));
    return 2;
}

int showUsage(const cli::Command *command)
{
    std::fputs(qPrintable(usage(command)), stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const cli::Interruption interruption;  // first: before any thread starts
    // The windows the commands run through and the PDF output need a GUI application, but the tool
    // never shows anything: it runs offscreen, also inside a desktop session, and stays quiet outside one.
    platform::ui::useOffscreenPlatform();
    platform::ui::provideRuntimeFolder();
    const QStringList args = platform::ui::hidePasswordsFromProcessList(argc, argv).mid(1);
    QApplication app(argc, argv);
    if (args.isEmpty())
        return usageError(QStringLiteral("nenhum comando informado"));
    if (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h") || args[0] == QLatin1String("help"))
        return showUsage(nullptr);
    for (const cli::Command &command : kCommands) {
        if (args[0] != QLatin1String(command.name))
            continue;
        if (cli::asksForHelp(args.mid(1)))
            return showUsage(&command);
        try {
            return interruption.exitStatus(command.run(args.mid(1)));
        } catch (const cli::UsageError &e) {
            return usageError(QString::fromStdString(e.what()), &command);
        } catch (const platform::Error &e) {
            if (interruption.happened())  // the statement's own "interrupted" is told as such
                return interruption.exitStatus(1);
            std::fprintf(stderr, "cargas: %s\n", qPrintable(e.message()));
            return 1;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "cargas: %s\n", e.what());
            return 1;
        }
    }
    // The word may be a mistyped option carrying a secret ("--db=postgresql://ana:senha@..."): never repeated.
    return usageError(args[0].startsWith(QLatin1Char('-')) ? QStringLiteral("informe o comando antes das opções")
                                                           : QStringLiteral("comando desconhecido '%1'").arg(args[0]));
}

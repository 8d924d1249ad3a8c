/*
 * Builds the Portuguese error texts for printing and listing in two layers: a cause phrase without
 * a final period, then the sentence that wraps it. The functions return the Error instead of
 * throwing it, so the throw stays with the caller. Wording that differs between systems comes in
 * through printServiceName.
 */
#include "platform/print/print_queue_failure.h"

#include "platform/print/print_queue.h"

namespace platform::print {
namespace {

QString withDetail(const QString &cause, const QString &detail)
{
    // The two-argument arg fills both markers in one pass, so a "%1" inside the detail stays
    // literal.
    return detail.isEmpty() ? cause : QStringLiteral("%1 (%2)").arg(cause, detail);
}

QString causeOf(JobFailure failure, const QString &detail)
{
    switch (failure) {
    case JobFailure::NoDefault:
        return QStringLiteral("nenhuma impressora foi escolhida e o serviço de impressão não tem uma impressora padrão");
    case JobFailure::NoSuchPrinter: return QStringLiteral("a impressora não existe no %1").arg(printServiceName());
    case JobFailure::NotFound: return withDetail(QStringLiteral("o serviço de impressão não a encontrou"), detail);
    case JobFailure::Stopped: return withDetail(QStringLiteral("a impressora está parada"), detail);
    case JobFailure::NotAccepting: return QStringLiteral("a impressora não está aceitando trabalhos");
    case JobFailure::Refused: return withDetail(QStringLiteral("o serviço de impressão recusou o trabalho"), detail);
    case JobFailure::SendFailed: return withDetail(QStringLiteral("o envio do trabalho falhou"), detail);
    case JobFailure::NotAccepted: return withDetail(QStringLiteral("o serviço de impressão não aceitou o trabalho"), detail);
    // The detail is a place here, so it follows "em" instead of standing in parentheses.
    case JobFailure::Unreachable: return unreachableCause(detail);
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return {};
}

} // namespace

Error jobFailure(const QString &queue, JobFailure failure, const QString &detail)
{
    const QString cause = causeOf(failure, detail);
    // Without a name the sentence leaves the printer out instead of showing empty quotes.
    if (queue.isEmpty())
        return Error(QStringLiteral("Não foi possível imprimir: %1.").arg(cause));
    return Error(QStringLiteral("Não foi possível imprimir na impressora \"%1\": %2.").arg(queue, cause));
}

Error listingFailure(const QString &cause)
{
    return Error(QStringLiteral("Não foi possível consultar as impressoras: %1.").arg(cause));
}

QString unreachableCause(const QString &where)
{
    const QString cause = QStringLiteral("o %1 não está em execução ou não responde").arg(printServiceName());
    // For "localhost" the phrase ends in "não responde em localhost".
    return where.isEmpty() ? cause : QStringLiteral("%1 em %2").arg(cause, where);
}

} // namespace platform::print

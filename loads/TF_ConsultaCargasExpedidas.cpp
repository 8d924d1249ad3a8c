#include "loads/TF_ConsultaCargasExpedidas.h"

QPointer<TF_ConsultaCargasExpedidas> F_ConsultaCargasExpedidas;

TF_ConsultaCargasExpedidas::TF_ConsultaCargasExpedidas(QWidget *owner) : platform::ui::Form(owner)
{
    setWindowTitle(QStringLiteral("Consulta Cargas Expedidas"));
}

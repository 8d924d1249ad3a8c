#pragma once
// The shipped-loads inquiry window.
#include "platform/ui/form.h"

#include <QPointer>

class TF_ConsultaCargasExpedidas : public platform::ui::Form {
    Q_OBJECT
public:
    explicit TF_ConsultaCargasExpedidas(QWidget *owner = nullptr);
};

// The window most recently created by Ex_F_ConsultaCargasExpedidas (null once it is destroyed).
extern QPointer<TF_ConsultaCargasExpedidas> F_ConsultaCargasExpedidas;

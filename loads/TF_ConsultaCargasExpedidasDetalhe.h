#pragma once
// The documents of the load selected in the shipped-loads window: its header, and one row per
// outgoing invoice with the transport documents booked against it, each document counted once in
// the footer.
#include "framework/single_form5.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"

#include <QPointer>

class TF_ConsultaCargasExpedidas;
namespace platform::ui {
class DBText;
class GridView;
} // namespace platform::ui

class TF_ConsultaCargasExpedidasDetalhe : public TF_Single_Form5 {
    Q_OBJECT
public:
    // Reads the load from `loads`' current row and takes its banded style sheet; `loads` must have
    // its list open on a row while this window lives. Created without owner.
    explicit TF_ConsultaCargasExpedidasDetalhe(TF_ConsultaCargasExpedidas &loads);
    ~TF_ConsultaCargasExpedidasDetalhe() override;

    platform::ui::DBText *DBTxt_Romaneio;
    platform::ui::DBText *DBTxt_DataEntrega;
    platform::ui::DBText *DBTxt_Data;
    platform::ui::DBText *DBTxt_RegiaoVenda;
    platform::ui::DBText *DBTxt_Transporte;
    platform::ui::DBText *DBTxt_Transportadora;
    platform::ui::DBText *DBTxt_PlacaVeiculo;
    platform::ui::GridView *View_NotaSaida;
    platform::db::Query Qr_NotaSaida;
    platform::db::DataSource DS_NotaSaida;

protected:
    void FormShow() override;

private:
    QWidget *buildHeader();
    void buildGrid();
    void Qr_NotaSaidaBeforeOpen();
    void Qr_NotaSaidaAfterOpen();

    TF_ConsultaCargasExpedidas &loads_;
};

// The details window while it is shown.
extern QPointer<TF_ConsultaCargasExpedidasDetalhe> F_ConsultaCargasExpedidasDetalhe;

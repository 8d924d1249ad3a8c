#include "cargas/cargas.h"

extern "C" {

void DBSync(void *, void *, void *) {}
void Ex_F_ConsultaCargasExpedidas(void *, void *, void *) {}
void ex_impressao_frete_ctrc_brantol(void *, void *, void *) {}
void ex_Impressao_Frete_CTRC_Selvaris(void *, void *, void *) {}
void LibExit(void *, void *, void *) {}
}

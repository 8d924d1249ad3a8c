/*
 * Holds one SQL text that computes, for each load of a company and period, its capacity, gross
 * weight, goods value, freight and the ratios between them. carga_romaneio gathers capacity and
 * weight, nota_cte the inbound notes of model 57, and romaneios the load's own data with its
 * orders. The outer query stacks the three, groups them by load and derives the ratios. Company,
 * period and carrier are filtered in all three, the vehicle only in romaneios; having
 * count(u.data) > 0 therefore drops loads that only the other two found.
 */
#include "tests/loads/reference_load_statement.h"

namespace loads_fixture {

// The inquiry in its first shape, one branch per derivation: every capacity and weight source, the
// transport documents and the load rows each read the period's loads on their own, and the load's
// rows, capacities and paid freight meet in one union grouped per load. It reads the period nine
// times, but each column's derivation stands on its own.
const QString &referenceLoadStatement()
{
    // A carrier or vehicle parameter of 0 or null compares the column with itself, which lets
    // every non-null value through. trunc on the date keeps the whole last day in the period.
    // Capacity branches carry weight 0 and weight branches capacity 0, so one sum serves both.
    // Boxed products are weighed in two branches: 25 units in boxes of 10 give 2 full boxes at
    // prp.peso_bruto, and the remaining 5 units at a tenth of it each. In nota_cte the inner
    // grouping makes an inbound note of 300 linked to three outbound notes of one load count once,
    // not as 900.
    static const QString text = QStringLiteral(R"SQL(with carga_romaneio as (
  select x.sequencial_transportadora,
         x.sequencial_romaneio,
         sum(x.capacidade_carga) capacidade_carga,
         sum(x.peso_bruto) peso_bruto
    from (select 0 peso_bruto,
                 e.capacidade_carga,
                 r.sequencial_transportadora,
                 r.sequencial_romaneio
            from quarv_ven.romaneio r
            join quarv_fro.equipamento e
              on e.codigo_equipamento in (select distinct ro.codigo_veiculo
                                            from quarv_ven.romaneio ro
                                           where ro.sequencial_romaneio = r.sequencial_romaneio)
           where r.codigo_empresa = :codigo_empresa
             and trunc(r.data) between :data_inicial and :data_final
             and r.sequencial_transportadora = decode(nvl(:sequencial_transportadora, 0), 0, r.sequencial_transportadora, :sequencial_transportadora)
             and r.tipo_transporte = 'PR'
          union all
          select 0 peso_bruto,
                 t.capacidade_carga,
                 r.sequencial_transportadora,
                 r.sequencial_romaneio
            from quarv_ven.romaneio r
            join quarv_ven.transportadora t
              on t.sequencial_transportadora = r.sequencial_transportadora
           where r.codigo_empresa = :codigo_empresa
             and trunc(r.data) between :data_inicial and :data_final
             and r.sequencial_transportadora = decode(nvl(:sequencial_transportadora, 0), 0, r.sequencial_transportadora, :sequencial_transportadora)
             and r.tipo_transporte = 'PR'
             and not exists (select 1
                               from quarv_fro.equipamento e
                              where e.codigo_equipamento = r.codigo_veiculo)
          union all
          select 0 peso_bruto,
                 t.capacidade_carga,
                 r.sequencial_transportadora,
                 r.sequencial_romaneio
            from quarv_ven.romaneio r
            join quarv_ven.transportadora t
              on t.sequencial_transportadora = r.sequencial_transportadora
           where r.codigo_empresa = :codigo_empresa
             and trunc(r.data) between :data_inicial and :data_final
             and r.sequencial_transportadora = decode(nvl(:sequencial_transportadora, 0), 0, r.sequencial_transportadora, :sequencial_transportadora)
             and r.tipo_transporte = 'TE'
          union all
          select sum(decode(i.quantidade_peso,
                            0, decode(decode(i.modo_embarque, 'L', i.expedido, decode(nvl(i.quantidade_peso, 0), 0, 0, 1)),
                                      1, i.quantidade_peso,
                                      decode(i.tipo_unidade_medida, 'P', i.quantidade, i.quantidade * pr.peso_liquido)),
                            i.quantidade_peso)) peso_bruto,
                 0 capacidade_carga,
                 r.sequencial_transportadora,
                 r.sequencial_romaneio
            from quarv_ven.romaneio r
            join quarv_ven.pedido p
              on p.sequencial_romaneio = r.sequencial_romaneio
            join quarv_ven.item_pedido i
              on i.sequencial_pedido = p.sequencial_pedido
            join quarv_ven.produto pr
              on pr.sequencial_produto = i.sequencial_produto
           where r.codigo_empresa = :codigo_empresa
             and trunc(r.data) between :data_inicial and :data_final
             and r.sequencial_transportadora = decode(nvl(:sequencial_transportadora, 0), 0, r.sequencial_transportadora, :sequencial_transportadora)
             and p.situacao <> 'C'
             and i.quantidade_faturar > 0
             and i.expedido = 1
             and pr.quantidade_caixa = 1
           group by pr.peso_bruto, pr.peso_liquido, pr.volume, r.sequencial_transportadora, r.sequencial_romaneio
          union all
          select sum(decode(i.quantidade_peso,
                            0, decode(decode(i.modo_embarque, 'L', i.expedido, decode(nvl(i.quantidade_peso, 0), 0, 0, 1)),
                                      1, i.quantidade_peso,
                                      decode(i.tipo_unidade_medida, 'P', i.quantidade, i.quantidade * pr.peso_liquido)),
                            i.quantidade_peso)) peso_bruto,
                 0 capacidade_carga,
                 r.sequencial_transportadora,
                 r.sequencial_romaneio
            from quarv_ven.romaneio r
            join quarv_ven.pedido p
              on p.sequencial_romaneio = r.sequencial_romaneio
            join quarv_ven.item_pedido i
              on i.sequencial_pedido = p.sequencial_pedido
            join quarv_ven.produto pr
              on pr.sequencial_produto = i.sequencial_produto
           where r.codigo_empresa = :codigo_empresa
             and trunc(r.data) between :data_inicial and :data_final
             and r.sequencial_transportadora = decode(nvl(:sequencial_transportadora, 0), 0, r.sequencial_transportadora, :sequencial_transportadora)
             and p.situacao <> 'C'
             and i.quantidade_faturar > 0
             and i.expedido = 0
             and pr.quantidade_caixa = 1
           group by pr.peso_bruto, pr.peso_liquido, pr.volume, r.sequencial_transportadora, r.sequencial_romaneio
          union all
          select trunc(sum(i.quantidade_faturar) / pr.quantidade_caixa) * prp.peso_bruto peso_bruto,
                 0 capacidade_carga,
                 r.sequencial_transportadora,
                 r.sequencial_romaneio
            from quarv_ven.romaneio r
            join quarv_ven.pedido p
              on p.sequencial_romaneio = r.sequencial_romaneio
            join quarv_ven.item_pedido i
              on i.sequencial_pedido = p.sequencial_pedido
            join quarv_ven.produto pr
              on pr.sequencial_produto = i.sequencial_produto
            join quarv_ven.produto prp
              on prp.codigo_material = pr.codigo_material
             and prp.quantidade_caixa = 1
           where r.codigo_empresa = :codigo_empresa
             and trunc(r.data) between :data_inicial and :data_final
             and r.sequencial_transportadora = decode(nvl(:sequencial_transportadora, 0), 0, r.sequencial_transportadora, :sequencial_transportadora)
             and p.situacao <> 'C'
             and i.quantidade_faturar > 0
             and pr.quantidade_caixa <> 1
           group by pr.quantidade_caixa, prp.peso_bruto, prp.peso_liquido, prp.volume, r.sequencial_transportadora, r.sequencial_romaneio
          having trunc(sum(i.quantidade_faturar) / pr.quantidade_caixa) > 0
          union all
          select ((sum(i.quantidade_faturar) / pr.quantidade_caixa - trunc(sum(i.quantidade_faturar) / pr.quantidade_caixa)) * pr.quantidade_caixa) * (prp.peso_bruto / pr.quantidade_caixa) peso_bruto,
                 0 capacidade_carga,
                 r.sequencial_transportadora,
                 r.sequencial_romaneio
            from quarv_ven.romaneio r
            join quarv_ven.pedido p
              on p.sequencial_romaneio = r.sequencial_romaneio
            join quarv_ven.item_pedido i
              on i.sequencial_pedido = p.sequencial_pedido
            join quarv_ven.produto pr
              on pr.sequencial_produto = i.sequencial_produto
            join quarv_ven.produto prp
              on prp.codigo_material = pr.codigo_material
             and prp.quantidade_caixa = 1
           where r.codigo_empresa = :codigo_empresa
             and trunc(r.data) between :data_inicial and :data_final
             and r.sequencial_transportadora = decode(nvl(:sequencial_transportadora, 0), 0, r.sequencial_transportadora, :sequencial_transportadora)
             and p.situacao <> 'C'
             and i.quantidade_faturar > 0
             and pr.quantidade_caixa <> 1
           group by pr.quantidade_caixa, prp.peso_bruto, prp.peso_liquido, prp.volume, r.sequencial_transportadora, r.sequencial_romaneio
          having (sum(i.quantidade_faturar) / pr.quantidade_caixa - trunc(sum(i.quantidade_faturar) / pr.quantidade_caixa)) * pr.quantidade_caixa > 0) x
   group by x.sequencial_transportadora, x.sequencial_romaneio
),
nota_cte as (
  select y.sequencial_romaneio,
         sum(y.valor_total) cte_valor_total
    from (select md.codigo,
                 ne.especie,
                 ne.serie,
                 ne.nota_entrada,
                 ne.data_emissao,
                 decode(nvl(ne.situacao, 'A'), 'C', 0, ne.valor_total) valor_total,
                 ne.situacao,
                 ne.sequencial_nota_entrada,
                 ns.sequencial_romaneio
            from quarv_ven.romaneio rom
            join quarv_mat.nota_saida ns
              on ns.sequencial_romaneio = rom.sequencial_romaneio
            join quarv_fin.cliente c
              on c.codigo_cliente = ns.codigo_cliente
            join quarv_mat.nota_entrada_documentos nd
              on nd.nota_saida_relacionada = ns.sequencial_nota_saida
             and nd.np_numero_nota_fiscal_produtor is null
             and nd.tipo <> 'C'
            join quarv_mat.nota_entrada ne
              on ne.sequencial_nota_entrada = nd.sequencial_nota_entrada
            join quarv_fis.modelo_documento_efd md
              on md.id_modelo_documento_efd = ne.id_modelo_documento_efd
            left join quarv_nfe.nota_fiscal nfe
              on nfe.id_nota_fiscal = ns.id_nota_fiscal
            left join quarv_ven.pedido pd
              on pd.sequencial_pedido = ns.sequencial_pedido
           where rom.codigo_empresa = :codigo_empresa
             and trunc(rom.data) between :data_inicial and :data_final
             and rom.sequencial_transportadora = decode(nvl(:sequencial_transportadora, 0), 0, rom.sequencial_transportadora, :sequencial_transportadora)
             and md.codigo = '57'
           group by md.codigo, ne.especie, ne.serie, ne.nota_entrada, ne.data_emissao, ne.valor_total, ne.situacao,
                    ne.sequencial_nota_entrada, ns.sequencial_romaneio) y
   group by y.sequencial_romaneio
),
romaneios as (
  select r.sequencial_romaneio,
         to_date(to_char(r.data, 'DD/MM/RRRR'), 'DD/MM/RRRR') data,
         max(p.data_entrega) over (partition by r.sequencial_romaneio) data_entrega,
         r.codigo_empresa,
         e.cidade unidade_origem,
         rv.nome destino_regiao_venda,
         rv.nome regiao_venda_descricao,
         r.sequencial_regiao_venda,
         max(c.uf) over (partition by r.sequencial_romaneio) uf_do_cliente,
         r.tipo_transporte,
         t.sequencial_transportadora,
         t.razao_social razao_social_transportadora,
         r.codigo_veiculo,
         r.placa_veiculo,
         tf.descricao descricao_veiculo,
         r.km_final,
         r.km_inicial,
         r.valor_frete,
         decode(row_number() over (partition by r.sequencial_romaneio, p.codigo_cliente order by r.sequencial_romaneio),
                1, count(*) over (partition by r.sequencial_romaneio, p.sequencial_pedido),
                0) qtde_pedido_carga,
         case
           when nvl(ns.situacao, 'A') = 'C' then 0
           when nvl(ns.valor_total, 0) > 0 then ns.valor_total
           else quarv_ven.valor_pedido(p.sequencial_pedido)
         end valor_carga
    from quarv_ven.romaneio r
    join quarv_ven.transportadora t
      on t.sequencial_transportadora = r.sequencial_transportadora
    join quarv_fis.empresa e
      on e.codigo_empresa = r.codigo_empresa
    join quarv_ven.pedido p
      on p.sequencial_romaneio = r.sequencial_romaneio
    join quarv_fin.cliente c
      on c.codigo_cliente = p.codigo_cliente
    left join quarv_fin.regiao_venda rv
      on rv.sequencial_regiao_venda = r.sequencial_regiao_venda
    left join quarv_fro.equipamento eq
      on eq.codigo_equipamento = r.codigo_veiculo
    left join quarv_fro.tipo_frota tf
      on tf.codigo_tipo = eq.codigo_tipo
    left join quarv_mat.nota_saida ns
      on ns.sequencial_pedido = p.sequencial_pedido
    left join quarv_ven.setor_entrega st
      on st.id_setor_entrega = r.id_setor_entrega
    left join quarv_rh.funcionario f
      on f.codigo_funcionario = r.codigo_motorista
   where r.codigo_empresa = :codigo_empresa
     and trunc(r.data) between :data_inicial and :data_final
     and r.sequencial_transportadora = decode(nvl(:sequencial_transportadora, 0), 0, r.sequencial_transportadora, :sequencial_transportadora)
     and r.codigo_veiculo = decode(nvl(:codigo_veiculo, 0), 0, r.codigo_veiculo, :codigo_veiculo)
)
select x.sequencial_romaneio,
       x.data,
       x.data_entrega,
       initcap(to_char(x.data_entrega, 'mon/yyyy')) mes_ano_extenso,
       x.unidade_origem,
       x.destino_regiao_venda,
       x.sequencial_regiao_venda || ' - ' || x.regiao_venda_descricao descricao_regiao_venda,
       x.uf_do_cliente,
       decode(nvl(x.tipo_transporte, 'PR'), 'TE', 'Terceiros', 'Próprio') descricao_tipo_transporte,
       x.sequencial_transportadora,
       x.razao_social_transportadora,
       decode(x.sequencial_transportadora, null, null,
              x.sequencial_transportadora || ' - ' || x.razao_social_transportadora) descricao_transportadora,
       x.placa_veiculo,
       x.descricao_veiculo,
       x.capacidade_carga,
       x.peso_bruto,
       case
         when x.peso_bruto > 0 and x.capacidade_carga > 0 then round(x.peso_bruto / x.capacidade_carga, 4) * 100
         else 0
       end percentual_ocupacao,
       x.km_final - x.km_inicial km_rodado,
       x.total_entrega,
       x.valor_carga,
       nvl(x.valor_frete, 0) valor_frete,
       nvl(x.cte_valor_total, 0) valor_pago_cte,
       case
         when nvl(x.valor_frete, 0) > 0 then nvl(x.valor_frete, 0) - nvl(x.cte_valor_total, 0)
         else 0
       end diferenca,
       case
         when nvl(x.valor_frete, 0) > 0 and x.valor_carga > 0 then round(nvl(x.valor_frete, 0) / x.valor_carga, 4) * 100
         else 0
       end percentual_frete,
       case
         when nvl(x.valor_frete, 0) > 0 and x.peso_bruto > 0 then round(nvl(x.valor_frete, 0) / x.peso_bruto, 4)
         else 0
       end custo_frete,
       case
         when nvl(x.valor_frete, 0) > 0 and x.peso_bruto > 0 then round(nvl(x.valor_frete, 0) / x.peso_bruto, 4) * 1000
         else 0
       end custo_frete_ton
  from (select u.sequencial_romaneio,
               max(u.data) data,
               max(u.data_entrega) data_entrega,
               max(u.unidade_origem) unidade_origem,
               max(u.destino_regiao_venda) destino_regiao_venda,
               max(u.regiao_venda_descricao) regiao_venda_descricao,
               max(u.sequencial_regiao_venda) sequencial_regiao_venda,
               max(u.uf_do_cliente) uf_do_cliente,
               max(u.tipo_transporte) tipo_transporte,
               max(u.sequencial_transportadora) sequencial_transportadora,
               max(u.razao_social_transportadora) razao_social_transportadora,
               max(u.placa_veiculo) placa_veiculo,
               max(u.descricao_veiculo) descricao_veiculo,
               max(u.km_final) km_final,
               max(u.km_inicial) km_inicial,
               max(u.valor_frete) valor_frete,
               sum(u.qtde_pedido_carga) total_entrega,
               sum(nvl(u.valor_carga, 0)) valor_carga,
               max(u.capacidade_carga) capacidade_carga,
               max(u.peso_bruto) peso_bruto,
               max(u.cte_valor_total) cte_valor_total
          from (select ro.sequencial_romaneio, ro.data, ro.data_entrega, ro.unidade_origem, ro.destino_regiao_venda,
                       ro.regiao_venda_descricao, ro.sequencial_regiao_venda, ro.uf_do_cliente, ro.tipo_transporte,
                       ro.sequencial_transportadora, ro.razao_social_transportadora, ro.placa_veiculo,
                       ro.descricao_veiculo, ro.km_final, ro.km_inicial, ro.valor_frete, ro.qtde_pedido_carga,
                       ro.valor_carga, null capacidade_carga, null peso_bruto, null cte_valor_total
                  from romaneios ro
                union all
                select cr.sequencial_romaneio, null, null, null, null, null, null, null, null, null, null, null,
                       null, null, null, null, null, null, cr.capacidade_carga, cr.peso_bruto, null
                  from carga_romaneio cr
                union all
                select nc.sequencial_romaneio, null, null, null, null, null, null, null, null, null, null, null,
                       null, null, null, null, null, null, null, null, nc.cte_valor_total
                  from nota_cte nc) u
         group by u.sequencial_romaneio
        having count(u.data) > 0) x
 order by x.data_entrega, x.data)SQL");
    // The text is built on the first call and shared afterwards, so the reference stays valid
    // until the program ends. Its named parameters repeat in several places and need a value
    // before it runs. In the outer grouping max skips the nulls that fill the other branches'
    // columns, so each figure comes from the branch that has it. Ratios are rounded to four places
    // before scaling: 7500 on a capacity of 10000 gives 0.75, then 75, and freight of 500 on that
    // weight gives 0.0667, then 66.7 per thousand. Zero divisors give 0 instead of an error.
    return text;
}

} // namespace loads_fixture

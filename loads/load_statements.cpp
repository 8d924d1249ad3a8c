#include "loads/load_statements.h"

#include "platform/db/query.h"

namespace loads {

// The period's loads are read through the index on (codigo_empresa, trunc(data)) into periodo and
// the items of their orders once, into itens; the capacity and weight sources and the order rows
// start from these, so the cost follows the period's loads and their items. The transport documents
// read the period on their own: from the materialised loads the embedded engine would build a
// filter over every transport document link first, whatever the period. The weight sources keep
// their own groupings and their order in the union: each load's weight then adds the same terms in
// the same order as the sources read one by one would, to the last digit. Their grouping keys lead
// with the load: the embedded engine sorts the groups by comparing load numbers first (much cheaper
// than comparing the products' weights first), and a load's groups still come out in the order of
// their weights. The load's carrier is left out of the item rows and the keys: a load has one, so
// the groups and their order are the same, with narrower rows to keep and sort. The own-transport
// and contracted capacities are one branch: a load has one transport type and its vehicle at most
// one row.
//
// The order and invoice rows (pedidos) carry only what varies per row. A load's goods value adds
// them in the order of customer, order and invoice, to the last digit as the rows grouped by
// customer add them. Its deliveries are, per customer, the rows (invoices) of one of the customer's
// orders, the one with the fewest where a window over the customer's rows would take whichever
// came first; they are counted by groupings, not by window functions, which the embedded engine
// evaluates by sorting every row once per window. The
// per-load parts (order rows, deliveries, capacity and weight, paid freight) are brought together
// by a union of narrow rows grouped per load rather than by outer joins, so every part is read once
// whatever the planner estimates; only then are the load's own columns and their descriptions read,
// once per load, through the key of romaneio (a join to the materialised periodo, which has no
// index, would let the embedded engine scan it once per load). The load's day is its date
// truncated: the midnight that its text form without the time of day reads back as, without two
// text conversions per load. Loads of one delivery date and day come in the order of their numbers.
//
// The company and the period reach the filters through one-row sub-selects: the server then plans
// the period with the same estimate whatever the values, so the plan it makes for one execution
// costs what its generic plan costs, and after a few executions it keeps the generic plan on a
// table of any size instead of planning the statement again at every execution. Without the
// values the embedded engine cannot tell how many loads the period has, so the items are joined
// from the loads in a fixed order (cross joins): loads, orders, items, as on a large table. The
// order's state and the item's quantity are tested where the items are read for the weights, not
// where they are joined: a condition on the orders or the items alone lets the embedded engine,
// when it takes the period for a large part of a small database, build a filter over the whole
// orders and items tables before the join (and a condition over both together leaves the server
// guessing a two-hundredth of the items, for which it joins the products row by row). A transport
// document's model is looked up once per document, after the grouping, and not joined: joined,
// the server puts a cache in front of the model lookup on a large table only.
const QString &loadStatement()
{
    static const QString text = QStringLiteral(R"SQL(with periodo as (
  select r.sequencial_romaneio,
         r.sequencial_transportadora,
         r.tipo_transporte,
         r.codigo_veiculo
    from quarv_ven.romaneio r
   where r.codigo_empresa = (select case when 1 = 1 then :codigo_empresa else 0 end from dual)
     and trunc(r.data) between (select case when 1 = 1 then :data_inicial else to_date('01/01/2000', 'DD/MM/YYYY') end from dual)
                           and (select case when 1 = 1 then :data_final else to_date('01/01/2000', 'DD/MM/YYYY') end from dual)
     and r.sequencial_transportadora = decode(nvl(:sequencial_transportadora, 0), 0, r.sequencial_transportadora, :sequencial_transportadora)
     and r.codigo_veiculo = decode(nvl(:codigo_veiculo, 0), 0, r.codigo_veiculo, :codigo_veiculo)
),
itens as (
  select pe.sequencial_romaneio,
         p.situacao,
         i.expedido,
         i.quantidade_faturar,
         decode(i.quantidade_peso,
                0, decode(decode(i.modo_embarque, 'L', i.expedido, decode(nvl(i.quantidade_peso, 0), 0, 0, 1)),
                          1, i.quantidade_peso,
                          decode(i.tipo_unidade_medida, 'P', i.quantidade, i.quantidade * pr.peso_liquido)),
                i.quantidade_peso) peso_item,
         pr.peso_bruto,
         pr.peso_liquido,
         pr.volume,
         pr.quantidade_caixa,
         pr.codigo_material
    from periodo pe
   cross join quarv_ven.pedido p
   cross join quarv_ven.item_pedido i
    join quarv_ven.produto pr
      on pr.sequencial_produto = i.sequencial_produto
   where p.sequencial_romaneio = pe.sequencial_romaneio
     and i.sequencial_pedido = p.sequencial_pedido
),
caixas as (
  select sum(i.quantidade_faturar) quantidade_faturar,
         i.quantidade_caixa,
         prp.peso_bruto,
         i.sequencial_romaneio
    from itens i
    join quarv_ven.produto prp
      on prp.codigo_material = i.codigo_material
     and prp.quantidade_caixa = 1
   where i.quantidade_caixa <> 1
     and i.situacao <> 'C'
     and i.quantidade_faturar > 0
   group by i.sequencial_romaneio, i.quantidade_caixa, prp.peso_bruto, prp.peso_liquido, prp.volume
),
carga_romaneio as (
  select x.sequencial_romaneio,
         sum(x.capacidade_carga) capacidade_carga,
         sum(x.peso_bruto) peso_bruto
    from (select 0 peso_bruto,
                 case when e.codigo_equipamento is not null then e.capacidade_carga else t.capacidade_carga end capacidade_carga,
                 pe.sequencial_romaneio
            from periodo pe
            join quarv_ven.transportadora t
              on t.sequencial_transportadora = pe.sequencial_transportadora
            left join quarv_fro.equipamento e
              on e.codigo_equipamento = pe.codigo_veiculo
             and pe.tipo_transporte = 'PR'
           where pe.tipo_transporte in ('PR', 'TE')
          union all
          select sum(i.peso_item) peso_bruto,
                 0 capacidade_carga,
                 i.sequencial_romaneio
            from itens i
           where i.expedido = 1
             and i.quantidade_caixa = 1
             and i.situacao <> 'C'
             and i.quantidade_faturar > 0
           group by i.sequencial_romaneio, i.peso_bruto, i.peso_liquido, i.volume
          union all
          select sum(i.peso_item) peso_bruto,
                 0 capacidade_carga,
                 i.sequencial_romaneio
            from itens i
           where i.expedido = 0
             and i.quantidade_caixa = 1
             and i.situacao <> 'C'
             and i.quantidade_faturar > 0
           group by i.sequencial_romaneio, i.peso_bruto, i.peso_liquido, i.volume
          union all
          select trunc(c.quantidade_faturar / c.quantidade_caixa) * c.peso_bruto peso_bruto,
                 0 capacidade_carga,
                 c.sequencial_romaneio
            from caixas c
           where trunc(c.quantidade_faturar / c.quantidade_caixa) > 0
          union all
          select ((c.quantidade_faturar / c.quantidade_caixa - trunc(c.quantidade_faturar / c.quantidade_caixa)) * c.quantidade_caixa) * (c.peso_bruto / c.quantidade_caixa) peso_bruto,
                 0 capacidade_carga,
                 c.sequencial_romaneio
            from caixas c
           where (c.quantidade_faturar / c.quantidade_caixa - trunc(c.quantidade_faturar / c.quantidade_caixa)) * c.quantidade_caixa > 0) x
   group by x.sequencial_romaneio
),
nota_cte as (
  select y.sequencial_romaneio,
         sum(y.valor_total) cte_valor_total
    from (select ne.especie,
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
           where rom.codigo_empresa = (select case when 1 = 1 then :codigo_empresa else 0 end from dual)
             and trunc(rom.data) between (select case when 1 = 1 then :data_inicial else to_date('01/01/2000', 'DD/MM/YYYY') end from dual)
                                     and (select case when 1 = 1 then :data_final else to_date('01/01/2000', 'DD/MM/YYYY') end from dual)
             and rom.sequencial_transportadora = decode(nvl(:sequencial_transportadora, 0), 0, rom.sequencial_transportadora, :sequencial_transportadora)
           group by ns.sequencial_romaneio, ne.especie, ne.serie, ne.nota_entrada, ne.data_emissao, ne.valor_total,
                    ne.situacao, ne.sequencial_nota_entrada, ne.id_modelo_documento_efd
          having (select md.codigo
                    from quarv_fis.modelo_documento_efd md
                   where md.id_modelo_documento_efd = ne.id_modelo_documento_efd) = '57') y
   group by y.sequencial_romaneio
),
pedidos as (
  select pe.sequencial_romaneio,
         p.sequencial_pedido,
         p.codigo_cliente,
         p.data_entrega,
         c.uf,
         ns.sequencial_nota_saida,
         case
           when nvl(ns.situacao, 'A') = 'C' then 0
           when nvl(ns.valor_total, 0) > 0 then ns.valor_total
           else quarv_ven.valor_pedido(p.sequencial_pedido)
         end valor_carga
    from periodo pe
    join quarv_ven.pedido p
      on p.sequencial_romaneio = pe.sequencial_romaneio
    join quarv_fin.cliente c
      on c.codigo_cliente = p.codigo_cliente
    left join quarv_mat.nota_saida ns
      on ns.sequencial_pedido = p.sequencial_pedido
),
entregas as (
  select e.sequencial_romaneio,
         sum(e.linhas) total_entrega
    from (select o.sequencial_romaneio,
                 min(o.linhas) linhas
            from (select d.sequencial_romaneio,
                         d.codigo_cliente,
                         count(*) linhas
                    from pedidos d
                   group by d.sequencial_romaneio, d.codigo_cliente, d.sequencial_pedido) o
           group by o.sequencial_romaneio, o.codigo_cliente) e
   group by e.sequencial_romaneio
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
  from (select g.sequencial_romaneio,
               trunc(r.data) data,
               g.data_entrega,
               (select e.cidade from quarv_fis.empresa e where e.codigo_empresa = :codigo_empresa) unidade_origem,
               rv.nome destino_regiao_venda,
               rv.nome regiao_venda_descricao,
               r.sequencial_regiao_venda,
               g.uf_do_cliente,
               r.tipo_transporte,
               t.sequencial_transportadora,
               t.razao_social razao_social_transportadora,
               r.placa_veiculo,
               tf.descricao descricao_veiculo,
               r.km_final,
               r.km_inicial,
               r.valor_frete,
               g.total_entrega,
               g.valor_carga,
               g.capacidade_carga,
               g.peso_bruto,
               g.cte_valor_total
          from (select u.sequencial_romaneio,
                       max(u.data_entrega) data_entrega,
                       max(u.uf_do_cliente) uf_do_cliente,
                       sum(u.total_entrega) total_entrega,
                       sum(nvl(u.valor_carga, 0)) valor_carga,
                       max(u.capacidade_carga) capacidade_carga,
                       max(u.peso_bruto) peso_bruto,
                       max(u.cte_valor_total) cte_valor_total
                  from (select d.sequencial_romaneio,
                               max(d.data_entrega) data_entrega,
                               max(d.uf) uf_do_cliente,
                               null total_entrega,
                               sum(nvl(d.valor_carga, 0)) valor_carga,
                               null capacidade_carga,
                               null peso_bruto,
                               null cte_valor_total,
                               1 com_pedidos
                          from (select o.sequencial_romaneio, o.data_entrega, o.uf, o.valor_carga
                                  from pedidos o
                                 order by o.sequencial_romaneio, o.codigo_cliente, o.sequencial_pedido, o.sequencial_nota_saida) d
                         group by d.sequencial_romaneio
                        union all
                        select en.sequencial_romaneio, null, null, en.total_entrega, null, null, null, null, null
                          from entregas en
                        union all
                        select cr.sequencial_romaneio, null, null, null, null, cr.capacidade_carga, cr.peso_bruto, null, null
                          from carga_romaneio cr
                        union all
                        select nc.sequencial_romaneio, null, null, null, null, null, null, nc.cte_valor_total, null
                          from nota_cte nc) u
                 group by u.sequencial_romaneio
                having count(u.com_pedidos) > 0) g
         cross join quarv_ven.romaneio r
          join quarv_ven.transportadora t
            on t.sequencial_transportadora = r.sequencial_transportadora
          left join quarv_fin.regiao_venda rv
            on rv.sequencial_regiao_venda = r.sequencial_regiao_venda
          left join quarv_fro.equipamento eq
            on eq.codigo_equipamento = r.codigo_veiculo
          left join quarv_fro.tipo_frota tf
            on tf.codigo_tipo = eq.codigo_tipo
         where r.sequencial_romaneio = g.sequencial_romaneio
           and exists (select 1 from quarv_fis.empresa e where e.codigo_empresa = :codigo_empresa)) x
 order by x.data_entrega, x.data, x.sequencial_romaneio)SQL");
    return text;
}

// The invoice-side cancellation test (ns.situacao) is this statement's own: a cancelled invoice
// shows its transport documents at 0. Every invoice is paired with every configuration row.
const QString &loadDocumentsStatement()
{
    static const QString text = QStringLiteral(R"SQL(with nota_cte as (
  select md.codigo codigo_modelo_documento,
         ne.especie especie_cte,
         ne.serie serie_cte,
         ne.nota_entrada numero_documento,
         ne.data_emissao data_emissao_cte,
         decode(nvl(ns.situacao, 'A'), 'C', 0, ne.valor_total) cte_valor_total,
         ne.sequencial_nota_entrada,
         ns.sequencial_nota_saida,
         ns.sequencial_romaneio
    from quarv_mat.nota_saida ns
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
    left join quarv_ven.romaneio rom
      on rom.sequencial_romaneio = ns.sequencial_romaneio
    left join quarv_nfe.nota_fiscal nfe
      on nfe.id_nota_fiscal = ns.id_nota_fiscal
    left join quarv_ven.pedido pd
      on pd.sequencial_pedido = ns.sequencial_pedido
   where ns.sequencial_romaneio = :sequencial_romaneio
     and md.codigo = '57'
   group by md.codigo, ne.especie, ne.serie, ne.nota_entrada, ne.data_emissao, ne.valor_total, ns.situacao,
            ne.sequencial_nota_entrada, ns.sequencial_nota_saida, ns.sequencial_romaneio
),
notas_saidas as (
  select pe.ordem_carregamento,
         l.ordem_carregamento_romaneio,
         n.codigo_empresa,
         nvl(md.codigo, mdc.codigo) modelo_documento,
         n.especie,
         n.serie,
         n.nota_saida documento,
         substr(case
                  when nfe.situacao is not null and nfe.emitente = 0
                    then quarv_nfe.descricao_situacao(nfe.situacao, 'NF')
                  else quarv_nfe.descricao_situacao(n.situacao, 'NS')
                end, 1, 255) desc_situacao,
         n.sequencial_categoria_pedido,
         n.codigo_cliente codigo_destinatario,
         c.razao_social razao_social_destinatario,
         n.data_emissao,
         n.data_saida,
         decode(nvl(n.situacao, 'A'), 'C', 0, n.valor_total) valor_total_nota,
         n.total_produtos,
         n.sequencial_nota_saida,
         n.sequencial_romaneio
    from quarv_mat.nota_saida n
    join quarv_fis.empresa e
      on e.codigo_empresa = n.codigo_empresa
    join quarv_fin.cliente c
      on c.codigo_cliente = n.codigo_cliente
    join quarv_ven.categoria_pedido cap
      on cap.sequencial_categoria_pedido = n.sequencial_categoria_pedido
    left join quarv_ven.pedido pe
      on pe.sequencial_pedido = n.sequencial_pedido
    left join quarv_nfe.nota_fiscal nfe
      on nfe.id_nota_fiscal = n.id_nota_fiscal
    left join quarv_fis.modelo_documento_efd md
      on md.id_modelo_documento_efd = nfe.id_modelo_documento_efd
    left join quarv_fis.modelo_documento_efd mdc
      on mdc.id_modelo_documento_efd = cap.id_modelo_documento_efd
    left join quarv_mat.nota_saida nsr
      on nsr.id_nota_fiscal = n.id_nota_fiscal_referencia
   cross join quarv.config_quarv l
   where n.sequencial_romaneio = :sequencial_romaneio
)
select nt.ordem_carregamento,
       nt.ordem_carregamento_romaneio,
       nt.codigo_empresa,
       nt.modelo_documento,
       nt.especie,
       nt.serie,
       nt.documento,
       nt.desc_situacao,
       nt.sequencial_categoria_pedido,
       nt.codigo_destinatario,
       nt.razao_social_destinatario,
       nt.data_emissao,
       nt.data_saida,
       nt.valor_total_nota valor_total,
       nt.valor_total_nota,
       nt.total_produtos,
       nt.sequencial_nota_saida,
       nt.sequencial_romaneio,
       nc.codigo_modelo_documento,
       nc.especie_cte,
       nc.serie_cte,
       nc.numero_documento,
       nc.data_emissao_cte,
       nc.cte_valor_total valor_total_cte,
       nc.sequencial_nota_entrada,
       decode(row_number() over (partition by nc.sequencial_nota_entrada order by nc.sequencial_nota_entrada, nt.desc_situacao),
              1, nc.cte_valor_total,
              0) cte_valor_total
  from notas_saidas nt
  left join nota_cte nc
    on nc.sequencial_nota_saida = nt.sequencial_nota_saida
   and nc.sequencial_romaneio = nt.sequencial_romaneio
 order by decode(nt.ordem_carregamento_romaneio, 0, nt.ordem_carregamento, nt.ordem_carregamento * -1))SQL");
    return text;
}

void bindLoadParameters(platform::db::Query &query, const LoadFilter &filter)
{
    query.paramByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).setFloat(filter.carrier);
    query.paramByName(QStringLiteral("DATA_INICIAL")).setDateTime(filter.from);
    query.paramByName(QStringLiteral("DATA_FINAL")).setDateTime(filter.to);
    query.paramByName(QStringLiteral("CODIGO_EMPRESA")).setFloat(filter.company);
    query.paramByName(QStringLiteral("CODIGO_VEICULO")).setFloat(filter.vehicle);
}

void bindLoadDocumentsParameters(platform::db::Query &query, double load)
{
    query.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setFloat(load);
}

} // namespace loads

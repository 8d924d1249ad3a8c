// The ERP's server objects on PostgreSQL: the same packages, functions and role check as on the
// embedded engine (server_objects.cpp), as PL/pgSQL functions owned by the owner of the ERP
// schemas. A package routine PACKAGE.NAME of a schema is the function schema.package$name.
//
// Session state lives in session settings, never in tables, so that a read-only standby serves it:
//   quarv.empresa              the current company (PKG_QUARV.SET_EMPRESA)
//   quarv.nls_date_language    the date language (SET_NLS_PARAMETERS)
//   quarv.role_token           proof that SET ROLE QUARV_USER succeeded in this backend: a digest
//                              of a secret only the owner reads, the backend's pid and the server's
//                              start time, so it can be neither forged nor carried to another session
// Rights: login users are granted the NOLOGIN role quarv_user, which holds the table privileges;
// row-level security on every ERP table lets a statement through only while the role is enabled
// (quarv.role_enabled(), evaluated once per statement). The owner and superusers bypass it.
#include "erpdb/postgres_database.h"

namespace erpdb::postgres {

QString serverObjectsScript()
{
    return QStringLiteral(R"SQL(
-- The role is the cluster's, shared by every ERP database in it.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'quarv_user') THEN
    CREATE ROLE quarv_user NOLOGIN;
  END IF;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
  NULL;  -- created meanwhile for another database
END
$$;

-- Owner-only: the salted digest of each role's password, and the secret behind the session tokens.
CREATE TABLE quarv.senha_papel (
  papel text PRIMARY KEY,
  sal text NOT NULL,
  digest text NOT NULL
);
CREATE TABLE quarv.segredo_sessao (
  segredo text NOT NULL
);
INSERT INTO quarv.segredo_sessao (segredo)
  VALUES (pg_catalog.gen_random_uuid()::text || pg_catalog.gen_random_uuid()::text);

CREATE FUNCTION quarv.role_token(papel text) RETURNS text
  LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $f$
  SELECT encode(sha256(convert_to(s.segredo || '/' || papel || '/' || pg_backend_pid()::text || '/'
                                  || pg_postmaster_start_time()::text, 'UTF8')), 'hex')
    FROM quarv.segredo_sessao s
$f$;
REVOKE ALL ON FUNCTION quarv.role_token(text) FROM PUBLIC;

-- SET ROLE role IDENTIFIED BY password; SET ROLE NONE passes nulls.
CREATE FUNCTION quarv.set_role(papel text, senha text) RETURNS void
  LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
  nome text := upper(btrim(papel));
  guardada quarv.senha_papel%ROWTYPE;
BEGIN
  PERFORM set_config('quarv.role_token', '', false);
  IF nome IS NULL OR nome = 'NONE' THEN
    RETURN;
  END IF;
  SELECT * INTO guardada FROM quarv.senha_papel WHERE quarv.senha_papel.papel = nome;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING MESSAGE = format('ORA-01924: role ''%s'' not granted or does not exist', nome);
  END IF;
  IF senha IS NULL
     OR encode(sha256(convert_to(guardada.sal || senha, 'UTF8')), 'hex') <> guardada.digest THEN
    RAISE EXCEPTION USING MESSAGE = format('ORA-01979: missing or invalid password for role ''%s''', nome);
  END IF;
  PERFORM set_config('quarv.role_token', quarv.role_token(nome), false);
END
$f$;

-- Whether this session enabled QUARV_USER; the row-level policies of the ERP tables call it.
CREATE FUNCTION quarv.role_enabled() RETURNS boolean
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
  IF coalesce(current_setting('quarv.role_token', true), '') <> quarv.role_token('QUARV_USER') THEN
    RAISE EXCEPTION USING MESSAGE = 'ORA-01031: insufficient privileges';
  END IF;
  RETURN true;
END
$f$;

-- QUARV.PKG_QUARV: the session's current company.
CREATE FUNCTION quarv."pkg_quarv$set_empresa"(empresa numeric) RETURNS void
  LANGUAGE sql VOLATILE
AS $f$ SELECT set_config('quarv.empresa', coalesce(empresa::text, ''), false) $f$;

CREATE FUNCTION quarv."pkg_quarv$get_empresa"() RETURNS numeric
  LANGUAGE sql STABLE
AS $f$ SELECT nullif(current_setting('quarv.empresa', true), '')::numeric $f$;

-- QUARV.SET_NLS_PARAMETERS: the session's dates in Brazilian Portuguese.
CREATE FUNCTION quarv.set_nls_parameters() RETURNS void
  LANGUAGE sql VOLATILE
AS $f$ SELECT set_config('quarv.nls_date_language', 'BRAZILIAN PORTUGUESE', false) $f$;

-- QUARV.PERMISSAO_EMPRESA: 1 when QUARV.EMPRESA_PERMITIDA lists the company, else 0.
CREATE FUNCTION quarv.permissao_empresa(empresa numeric) RETURNS numeric
  LANGUAGE sql STABLE
AS $f$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM quarv.empresa_permitida p WHERE p.codigo_empresa = empresa)
              THEN 1 ELSE 0 END::numeric
$f$;

-- quarv.pkg_erro.mensagem_erro: the text of the message row whose fragment occurs in the error
-- (the longest fragment wins), else the error's own text.
CREATE FUNCTION quarv."pkg_erro$mensagem_erro"(texto text) RETURNS text
  LANGUAGE sql STABLE
AS $f$
  SELECT coalesce((SELECT m.mensagem FROM quarv.mensagem_erro m
                    WHERE strpos(texto, m.trecho) > 0
                    ORDER BY length(m.trecho) DESC, m.id_mensagem LIMIT 1), texto)
$f$;

-- QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL: the on-line accounting notes inconsistencies in the
-- session (a temporary table, as a package collection lives in a server session); they are
-- written to QUARV_FIS.INCONSISTENCIA_CONTABILIZACAO and cleared on request.
CREATE FUNCTION quarv_fis."pkg_inconsistencia_contabil$pendentes"() RETURNS void
  LANGUAGE plpgsql VOLATILE
AS $f$
BEGIN
  IF to_regclass('pg_temp.inconsistencia_pendente') IS NULL THEN
    CREATE TEMPORARY TABLE inconsistencia_pendente (
      codigo_empresa numeric, data timestamp(0), chave numeric, especie text, documento text,
      descricao_erro text);
  END IF;
END
$f$;

CREATE FUNCTION quarv_fis."pkg_inconsistencia_contabil$registra_inconsistencia"(
  empresa numeric, data timestamp, chave numeric, especie text, documento text, descricao text)
  RETURNS void LANGUAGE plpgsql VOLATILE
AS $f$
BEGIN
  PERFORM quarv_fis."pkg_inconsistencia_contabil$pendentes"();
  INSERT INTO pg_temp.inconsistencia_pendente VALUES (empresa, data, chave, especie, documento, descricao);
END
$f$;

CREATE FUNCTION quarv_fis."pkg_inconsistencia_contabil$grava_inconsistencia"() RETURNS void
  LANGUAGE plpgsql VOLATILE
AS $f$
BEGIN
  IF to_regclass('pg_temp.inconsistencia_pendente') IS NOT NULL THEN
    INSERT INTO quarv_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
      SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
        FROM pg_temp.inconsistencia_pendente;
  END IF;
END
$f$;

CREATE FUNCTION quarv_fis."pkg_inconsistencia_contabil$zera_inconsistencia"() RETURNS void
  LANGUAGE plpgsql VOLATILE
AS $f$
BEGIN
  IF to_regclass('pg_temp.inconsistencia_pendente') IS NOT NULL THEN
    DELETE FROM pg_temp.inconsistencia_pendente;
  END IF;
  DELETE FROM quarv_fis.inconsistencia_contabilizacao;
END
$f$;

-- Rejects the operation the way the on-line accounting does when it has noted inconsistencies.
CREATE FUNCTION quarv_fis."pkg_inconsistencia_contabil$valida_contabilizacao"() RETURNS void
  LANGUAGE plpgsql STABLE
AS $f$
DECLARE
  pendentes bigint := 0;
BEGIN
  IF to_regclass('pg_temp.inconsistencia_pendente') IS NOT NULL THEN
    SELECT count(*) INTO pendentes FROM pg_temp.inconsistencia_pendente;
  END IF;
  IF pendentes > 0 THEN
    RAISE EXCEPTION USING MESSAGE =
      format('ORA-20900: CTB_ONLINE - A contabilização on-line encontrou %s inconsistência(s).', pendentes);
  END IF;
END
$f$;

-- quarv_ven.valor_pedido: the order's items at their unit prices, each rounded to cents; 0
-- without items and for a cancelled order (situacao 'C').
CREATE FUNCTION quarv_ven.valor_pedido(pedido numeric) RETURNS numeric
  LANGUAGE sql STABLE
AS $f$
  SELECT CASE WHEN pedido IS NULL THEN NULL ELSE coalesce(
    (SELECT sum(round(coalesce(i.quantidade, 0) * coalesce(i.preco_unitario, 0), 2))
       FROM quarv_ven.item_pedido i
      WHERE i.sequencial_pedido = pedido
        AND NOT EXISTS (SELECT 1 FROM quarv_ven.pedido p
                         WHERE p.sequencial_pedido = i.sequencial_pedido AND p.situacao = 'C')), 0) END
$f$;

-- quarv_fro.descricao_equipamento: the vehicle's own description, else make and model, else its
-- fleet type; null when unknown.
CREATE FUNCTION quarv_fro.descricao_equipamento(equipamento numeric) RETURNS text
  LANGUAGE sql STABLE
AS $f$
  SELECT coalesce(nullif(btrim(e.descricao), ''),
                  nullif(btrim(coalesce(btrim(e.marca), '') || ' ' || coalesce(btrim(e.modelo), '')), ''),
                  (SELECT tf.descricao FROM quarv_fro.tipo_frota tf WHERE tf.codigo_tipo = e.codigo_tipo))
    FROM quarv_fro.equipamento e
   WHERE e.codigo_equipamento = equipamento
$f$;

-- quarv_nfe.descricao_situacao: the status text of an electronic invoice ('NF') or of an invoice
-- ('NS', a null status being the normal one 'A'); null for an unknown status or kind. The status
-- is a number for electronic invoices and a letter for invoices.
CREATE FUNCTION quarv_nfe.descricao_situacao(situacao text, tipo text) RETURNS text
  LANGUAGE sql STABLE
AS $f$
  SELECT d.descricao FROM quarv_nfe.situacao_documento d
   WHERE d.tipo = upper(btrim(descricao_situacao.tipo))
     AND d.situacao = btrim(coalesce(descricao_situacao.situacao,
                                     CASE WHEN upper(btrim(descricao_situacao.tipo)) = 'NS' THEN 'A' END))
$f$;
CREATE FUNCTION quarv_nfe.descricao_situacao(situacao numeric, tipo text) RETURNS text
  LANGUAGE sql STABLE
AS $f$ SELECT quarv_nfe.descricao_situacao(trim_scale(situacao)::text, tipo) $f$;
)SQL");
}

// Privileges and row-level security, once the tables, views and functions exist; %1 stands for
// the quoted list of the ERP schemas. Every ERP table but the owner-only ones gets the policy.
QString accessScript()
{
    return QStringLiteral(R"SQL(
DO $$
DECLARE
  esquema text;
  tabela record;
BEGIN
  FOREACH esquema IN ARRAY ARRAY[%1] LOOP
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO quarv_user', esquema);
  END LOOP;
  FOR tabela IN
    SELECT c.oid::regclass AS nome, c.relkind
      FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
     WHERE n.nspname IN (%1)
       AND c.relkind IN ('r', 'v')
       AND c.oid NOT IN ('quarv.senha_papel'::regclass, 'quarv.segredo_sessao'::regclass)
  LOOP
    IF tabela.relkind = 'v' THEN
      -- A view reads its tables with the rights of whoever queries it, policies included.
      EXECUTE format('ALTER VIEW %s SET (security_invoker = true)', tabela.nome);
      EXECUTE format('GRANT SELECT ON %s TO quarv_user', tabela.nome);
    ELSE
      EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %s TO quarv_user', tabela.nome);
      EXECUTE format('ALTER TABLE %s ENABLE ROW LEVEL SECURITY', tabela.nome);
      EXECUTE format('CREATE POLICY quarv_user_habilitado ON %s USING ((SELECT quarv.role_enabled()))'
                     ' WITH CHECK ((SELECT quarv.role_enabled()))', tabela.nome);
    END IF;
  END LOOP;
END
$$;
REVOKE ALL ON quarv.senha_papel, quarv.segredo_sessao FROM PUBLIC;
)SQL");
}

} // namespace erpdb::postgres

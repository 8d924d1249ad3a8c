// The ERP's server objects on PostgreSQL: the same packages, functions and role check as on the
// embedded engine (server_objects.cpp), as PL/pgSQL functions owned by the owner of the ERP
// schemas. A package routine PACKAGE.NAME of a schema is the function schema.package$name.
//
// Session state lives in session settings, never in tables, so that a read-only standby serves it:
//   quarv.empresa              the current company (PKG_QUARV.SET_EMPRESA)
//   quarv.nls_date_language    the date language (SET_NLS_PARAMETERS)
//   quarv.role_token           proof that SET ROLE QUARV_USER succeeded in this session: a digest of
//                              a secret only the owner reads, the backend's pid and start time and
//                              the server's start time, so it can be neither forged nor carried to
//                              another session, not even a later one with the same pid
// Rights: login users are granted the NOLOGIN role quarv_user. The ERP's tables live in owner-only
// schemas (quarv_ven_dados, ...); each name the module uses (quarv_ven.romaneio) is a view owned by
// the owner that lets a statement through only while the role is enabled (quarv.acesso_erp,
// accessScript). That
// check is a one-time filter the server evaluates before it reads any row, so a login user's
// statement uses the owner's indexes (row-level security would keep the user's conditions away
// from them). The owner and superusers pass the check without the role.
#include "erpdb/postgres_database.h"

namespace erpdb::postgres {

// Supplies the two native scripts that give a new database its server objects and then its access
// rules. Creation runs this one after the tables exist and accessScript() last, after the rows and
// indexes. At run time quarv.set_role passes the session's start to habilita_papel, which checks
// the password's digest and leaves a token in a session setting. Each view that accessScript()
// makes then calls acesso_erp, which goes through confere_acesso to confere_papel, where the token
// is computed again and compared. Both sides must build it from the same parts, or no session
// would pass by the role.
QString serverObjectsScript()
{
    // Order matters: habilita_papel declares a row of senha_papel, and the bodies of SQL functions
    // are checked on creation, so what they name must come first. The failure state packs two
    // numbers: the third failure at second 1700000000 is stored as 1700000000003, where / 1000
    // gives the second and % 1000 the count. least(falhas, 999) keeps the count from spilling into
    // the seconds. The wait before a check is 0.2 s after one failure, 0.8 s after two, 1.8 s
    // after three and 5 s from five on. After more than 900 quiet seconds the count reads as 0.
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

-- Repeated wrong passwords, per login user, slow the next tries down: a failed SET ROLE rolls its
-- transaction back, so the count lives in sequences (which a rollback leaves alone), one of 32
-- chosen by the login user's name: the last failure's second times 1000 plus the failures since a
-- quiet quarter of an hour.
DO $$
BEGIN
  FOR balde IN 0..31 LOOP
    EXECUTE format('CREATE SEQUENCE quarv.falhas_senha_%s MINVALUE 0 START 0', balde);
  END LOOP;
END
$$;

-- The failures the DBA reads; the server log names the login user of each one.
CREATE VIEW quarv.falha_senha_papel AS
  SELECT balde, estado % 1000 AS falhas_recentes, to_timestamp(estado / 1000) AS ultima_falha
    FROM (SELECT b AS balde,
                 (SELECT s.last_value FROM pg_catalog.pg_sequences s
                   WHERE s.schemaname = 'quarv' AND s.sequencename = 'falhas_senha_' || b) AS estado
            FROM generate_series(0, 31) b) t
   WHERE estado > 0;

CREATE FUNCTION quarv.balde_falhas(usuario text) RETURNS regclass
  LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp
AS $f$ SELECT format('quarv.falhas_senha_%s', abs(hashtext(lower(usuario)) % 32))::regclass $f$;

-- The session user's wrong passwords since a quiet quarter of an hour (none counted on a standby).
CREATE FUNCTION quarv.falhas_recentes() RETURNS bigint
  LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
  estado bigint;
BEGIN
  EXECUTE format('SELECT last_value FROM %s', quarv.balde_falhas(session_user)) INTO estado;
  RETURN CASE WHEN extract(epoch FROM clock_timestamp())::bigint - estado / 1000 > 900 THEN 0
              ELSE estado % 1000 END;
END
$f$;

-- Counts a wrong password of the session's user and logs it; on a standby, which keeps no count,
-- waits 5 s instead.
CREATE FUNCTION quarv.registra_falha_senha(papel text, falhas bigint) RETURNS void
  LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
  RAISE LOG 'quarv: senha errada para o papel % do usuário % (% falhas recentes)', papel, session_user, falhas;
  IF pg_is_in_recovery() THEN
    PERFORM pg_sleep(5);
  ELSE
    PERFORM setval(quarv.balde_falhas(session_user),
                   extract(epoch FROM clock_timestamp())::bigint * 1000 + least(falhas, 999));
  END IF;
END
$f$;
REVOKE ALL ON FUNCTION quarv.registra_falha_senha(text, bigint), quarv.falhas_recentes() FROM PUBLIC;

-- The session's own start, its proof against a later session with the same pid. Read with the
-- session user's rights: the owner may not see other users' sessions. The role check runs once per
-- statement and per call of a function that reads a view, so its functions are PL/pgSQL (whose
-- plans last the session) and this one sets no search_path (as costly as the rest) but names
-- everything in full.
CREATE FUNCTION quarv.inicio_sessao() RETURNS text
  LANGUAGE plpgsql STABLE
AS $f$
BEGIN
  RETURN (SELECT s.backend_start::text FROM pg_catalog.pg_stat_get_activity(pg_catalog.pg_backend_pid()) s);
END
$f$;

-- Only the owner's functions below call it: only they read the secret.
CREATE FUNCTION quarv.role_token(papel text, inicio text) RETURNS text
  LANGUAGE plpgsql STABLE
AS $f$
DECLARE
  segredo text;
BEGIN
  SELECT s.segredo INTO segredo FROM quarv.segredo_sessao s;
  RETURN encode(sha256(convert_to(segredo || '/' || papel || '/' || pg_backend_pid()::text || '/'
                                  || inicio || '/' || pg_postmaster_start_time()::text, 'UTF8')), 'hex');
END
$f$;
REVOKE ALL ON FUNCTION quarv.role_token(text, text) FROM PUBLIC;

-- The password check behind quarv.set_role; `inicio` is the session's start.
CREATE FUNCTION quarv.habilita_papel(papel text, senha text, inicio text) RETURNS void
  LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
  nome text := upper(btrim(papel));
  guardada quarv.senha_papel%ROWTYPE;
  falhas bigint;
BEGIN
  PERFORM set_config('quarv.role_token', '', false);
  IF nome IS NULL OR nome = 'NONE' THEN
    RETURN;
  END IF;
  -- 0.2 s times the square of the user's recent failures, at most 5 s, before the check: cutting
  -- the wait short (a cancel, a statement_timeout) tells nothing about the password.
  falhas := CASE WHEN pg_is_in_recovery() THEN 0 ELSE quarv.falhas_recentes() END;
  PERFORM pg_sleep(least(0.2 * falhas * falhas, 5));
  SELECT * INTO guardada FROM quarv.senha_papel WHERE quarv.senha_papel.papel = nome;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING MESSAGE = format('ORA-01924: role ''%s'' not granted or does not exist', nome);
  END IF;
  IF senha IS NULL OR inicio IS NULL
     OR encode(sha256(convert_to(guardada.sal || senha, 'UTF8')), 'hex') <> guardada.digest THEN
    PERFORM quarv.registra_falha_senha(nome, falhas + 1);
    RAISE EXCEPTION USING MESSAGE = format('ORA-01979: missing or invalid password for role ''%s''', nome);
  END IF;
  PERFORM set_config('quarv.role_token', quarv.role_token(nome, inicio), false);
END
$f$;

-- SET ROLE role IDENTIFIED BY password; SET ROLE NONE passes nulls.
CREATE FUNCTION quarv.set_role(papel text, senha text) RETURNS void
  LANGUAGE sql VOLATILE SET search_path = pg_catalog, pg_temp
AS $f$ SELECT quarv.habilita_papel(papel, senha, quarv.inicio_sessao()) $f$;

-- Whether the session holds the token SET ROLE QUARV_USER gave it.
CREATE FUNCTION quarv.confere_papel(inicio text) RETURNS boolean
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
  RETURN coalesce(current_setting('quarv.role_token', true), '')
           = coalesce(quarv.role_token('QUARV_USER', inicio), '-');
END
$f$;

-- Whether this session enabled QUARV_USER, else ORA-01031.
CREATE FUNCTION quarv.role_enabled() RETURNS boolean
  LANGUAGE plpgsql STABLE
AS $f$
BEGIN
  IF NOT quarv.confere_papel(quarv.inicio_sessao()) THEN
    RAISE EXCEPTION USING MESSAGE = 'ORA-01031: insufficient privileges';
  END IF;
  RETURN true;
END
$f$;

-- The check of the ERP's views: the role enabled in the session that started at `inicio`, or a
-- session of the owner of the ERP schemas or a superuser; else ORA-01031. It may run with the
-- owner's rights and the caller's search_path, so it names everything in full.
CREATE FUNCTION quarv.confere_acesso(inicio text) RETURNS boolean
  LANGUAGE plpgsql STABLE
AS $f$
BEGIN
  IF NOT (quarv.confere_papel(inicio)
          OR pg_catalog.pg_has_role(session_user, (SELECT n.nspowner FROM pg_catalog.pg_namespace n
                                                    WHERE n.nspname OPERATOR(pg_catalog.=) 'quarv'), 'MEMBER')) THEN
    RAISE EXCEPTION USING MESSAGE = 'ORA-01031: insufficient privileges';
  END IF;
  RETURN true;
END
$f$;

-- The views' check, once per statement.
CREATE FUNCTION quarv.acesso_erp() RETURNS boolean
  LANGUAGE plpgsql STABLE
AS $f$
BEGIN
  RETURN quarv.confere_acesso(quarv.inicio_sessao());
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

-- QUARV.PERMISSAO_EMPRESA: 1 when QUARV.EMPRESA_PERMITIDA grants the company to the session's
-- user, in a row naming that user or a role it belongs to (QUARV_USER: every user of the module,
-- the owner of the ERP schemas included), else 0.
CREATE FUNCTION quarv.permissao_empresa(empresa numeric) RETURNS numeric
  LANGUAGE sql STABLE
AS $f$
  SELECT CASE WHEN EXISTS (
           SELECT 1 FROM quarv.empresa_permitida p JOIN pg_catalog.pg_roles r ON r.rolname = lower(p.usuario)
            WHERE p.codigo_empresa = empresa
              AND (pg_catalog.pg_has_role(current_user, r.oid, 'MEMBER')
                   OR (r.rolname = 'quarv_user'
                       AND pg_catalog.pg_has_role(current_user, (SELECT n.nspowner FROM pg_catalog.pg_namespace n
                                                                  WHERE n.nspname = 'quarv'), 'MEMBER'))))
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
-- The owner creates the table, so that login users need no right to create temporary objects
-- (with it they could create functions that read the planner's statistics of the ERP's tables).
CREATE FUNCTION quarv_fis."pkg_inconsistencia_contabil$pendentes"() RETURNS void
  LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
  IF to_regclass('pg_temp.inconsistencia_pendente') IS NULL THEN
    CREATE TEMPORARY TABLE inconsistencia_pendente (
      codigo_empresa numeric, data timestamp(0), chave numeric, especie text, documento text,
      descricao_erro text);
    -- A temporary table is the session's own: no other session sees it, whatever it is granted.
    GRANT SELECT, INSERT, DELETE ON pg_temp.inconsistencia_pendente TO PUBLIC;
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
-- without items and for a cancelled order (situacao 'C'). An inquiry calls it for thousands of
-- orders in one statement: it checks the access once per call and reads the owner's tables, where
-- reading the two views would check it twice. The reader's names are bound here, to the tables,
-- which later move to quarv_ven_dados: its body follows them there and runs with the owner's
-- rights after the views' check.
CREATE FUNCTION quarv_ven.valor_pedido_liberado(pedido numeric, inicio text) RETURNS numeric
  LANGUAGE sql STABLE SECURITY DEFINER
BEGIN ATOMIC
  SELECT CASE WHEN pedido IS NULL THEN NULL WHEN quarv.confere_acesso(inicio) THEN coalesce(
    (SELECT sum(round(coalesce(i.quantidade, 0) * coalesce(i.preco_unitario, 0), 2))
       FROM quarv_ven.item_pedido i
      WHERE i.sequencial_pedido = pedido
        AND NOT EXISTS (SELECT 1 FROM quarv_ven.pedido p
                         WHERE p.sequencial_pedido = i.sequencial_pedido AND p.situacao = 'C')), 0) END;
END;

-- The session's start read with the session user's rights: the owner may not see other users'
-- sessions.
CREATE FUNCTION quarv_ven.valor_pedido(pedido numeric) RETURNS numeric
  LANGUAGE sql STABLE
AS $f$ SELECT quarv_ven.valor_pedido_liberado(pedido, quarv.inicio_sessao()) $f$;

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

// Privileges, once the tables, views, functions and indexes exist (the tables move away from the
// names the module uses); %1 stands for the quoted list of the ERP schemas. Every relation of an
// ERP schema but the owner-only ones moves to the schema's owner-only twin (quarv_ven_dados for
// quarv_ven) and its name becomes a view that reads it with the owner's rights while the role is
// enabled. The filter names no column, so the server runs it once, before the statement reads a
// row; a view without security_barrier lets the user's conditions reach the indexes. LOCAL CHECK
// OPTION holds inserts and updates of a table to the same filter.
QString accessScript()
{
    return QStringLiteral(R"SQL(
DO $$
DECLARE
  esquema text;
  privado text;
  relacao record;
BEGIN
  FOREACH esquema IN ARRAY ARRAY[%1] LOOP
    privado := esquema || '_dados';
    EXECUTE format('CREATE SCHEMA %I', privado);
    EXECUTE format('REVOKE ALL ON SCHEMA %I FROM PUBLIC', privado);
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO quarv_user', esquema);
    FOR relacao IN
      SELECT c.relname, c.relkind
        FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
       WHERE n.nspname = esquema AND c.relkind IN ('r', 'v')
         AND c.oid NOT IN ('quarv.senha_papel'::regclass, 'quarv.segredo_sessao'::regclass,
                           'quarv.falha_senha_papel'::regclass)
       ORDER BY c.relkind, c.relname
    LOOP
      IF relacao.relkind = 'v' THEN
        EXECUTE format('ALTER VIEW %I.%I SET SCHEMA %I', esquema, relacao.relname, privado);
        EXECUTE format('ALTER VIEW %I.%I SET (security_invoker = false)', privado, relacao.relname);
      ELSE
        EXECUTE format('ALTER TABLE %I.%I SET SCHEMA %I', esquema, relacao.relname, privado);
      END IF;
      EXECUTE format('CREATE VIEW %I.%I AS SELECT * FROM %I.%I WHERE (SELECT quarv.acesso_erp())%s',
                     esquema, relacao.relname, privado, relacao.relname,
                     CASE WHEN relacao.relkind = 'r' THEN ' WITH LOCAL CHECK OPTION' ELSE '' END);
      -- Only the owner changes which companies a user may see.
      IF relacao.relkind = 'v' OR (esquema, relacao.relname) = ('quarv', 'empresa_permitida') THEN
        EXECUTE format('GRANT SELECT ON %I.%I TO quarv_user', esquema, relacao.relname);
      ELSE
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %I.%I TO quarv_user', esquema, relacao.relname);
      END IF;
    END LOOP;
  END LOOP;
END
$$;
REVOKE ALL ON quarv.senha_papel, quarv.segredo_sessao, quarv.falha_senha_papel FROM PUBLIC;
)SQL");
}

} // namespace erpdb::postgres

/*
 * Builds the SQL text that defines Oracle-style functions in the schema quarv_compat, and sends a
 * script to the server over an existing connection. The two steps are separate: the first returns
 * text and touches no database, the second runs whatever script it is given. Inside the script the
 * functions build on each other: dates are formatted and read through one shared mask translation,
 * and numbers formatted without a mask reuse the '||' form. Date texts also depend on the session
 * setting quarv.nls_date_language, so the same call can give different month names in two
 * sessions; the functions that read it are therefore declared STABLE, not IMMUTABLE.
 */
#include "platform/core/errors.h"
#include "platform/postgres/postgres_engine.h"

#include <libpq-fe.h>

namespace platform::postgres {

// Oracle's built-ins as the dialect adapter calls them. Written for exactly the behaviour the
// module's statements rely on; no extension needed, so the owner of the ERP schemas can run it.
QString compatibilityScript()
{
    // The raw literal passes quotes, $$ and backslashes to the server as written. Keep helpers
    // above their callers: PostgreSQL by default checks the body of a LANGUAGE sql function when
    // it is created, so the date form of trunc needs date_unit first and add_months needs
    // last_day. Worked values: str(0.50) gives '.5'; substr('abcdef', -3, 2) starts at 6 - 3 + 1 =
    // 4 and gives 'de'; instr('banana', 'a', -1, 2) walks back from 6 and gives 4; add_months of
    // 28 February 2023 by 1 gives 31 March.
    return QStringLiteral(R"sql(
CREATE SCHEMA IF NOT EXISTS quarv_compat;
GRANT USAGE ON SCHEMA quarv_compat TO PUBLIC;

-- Values as '||' writes them: numbers without trailing zeros nor a leading zero ('.5'), dates in
-- the ISO form, '' as NULL.
CREATE OR REPLACE FUNCTION quarv_compat.str(v text) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT v';
CREATE OR REPLACE FUNCTION quarv_compat.str(v numeric) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT regexp_replace(pg_catalog.trim_scale(v)::text, '^(-?)0\.', '\1.')
$$;
CREATE OR REPLACE FUNCTION quarv_compat.str(v timestamp) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT pg_catalog.to_char(v, 'YYYY-MM-DD HH24:MI:SS') $$;

-- '+' and '-' with Oracle's dates: a number of days, with fraction.
CREATE OR REPLACE FUNCTION quarv_compat.add(a numeric, b numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT a + b';
CREATE OR REPLACE FUNCTION quarv_compat.add(a timestamp, b numeric) RETURNS timestamp
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CAST(a + b * interval '1 day' AS timestamp(0)) $$;
CREATE OR REPLACE FUNCTION quarv_compat.add(a numeric, b timestamp) RETURNS timestamp
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CAST(b + a * interval '1 day' AS timestamp(0)) $$;
CREATE OR REPLACE FUNCTION quarv_compat.sub(a numeric, b numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT a - b';
CREATE OR REPLACE FUNCTION quarv_compat.sub(a timestamp, b numeric) RETURNS timestamp
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CAST(a - b * interval '1 day' AS timestamp(0)) $$;
CREATE OR REPLACE FUNCTION quarv_compat.sub(a timestamp, b timestamp) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT extract(epoch FROM a - b) / 86400 $$;

-- TRUNC and ROUND of numbers (numeric rounds half away from zero) and of dates.
CREATE OR REPLACE FUNCTION quarv_compat.trunc(n numeric, places numeric DEFAULT 0) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT pg_catalog.trunc(n, greatest(-1000, least(1000, places))::int)';
CREATE OR REPLACE FUNCTION quarv_compat.round(n numeric, places numeric DEFAULT 0) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT pg_catalog.round(n, greatest(-1000, least(1000, places))::int)';
CREATE OR REPLACE FUNCTION quarv_compat.date_unit(mask text) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE upper(mask)
    WHEN 'DD' THEN 'day' WHEN 'DDD' THEN 'day' WHEN 'J' THEN 'day'
    WHEN 'MM' THEN 'month' WHEN 'MON' THEN 'month' WHEN 'MONTH' THEN 'month'
    WHEN 'YYYY' THEN 'year' WHEN 'YEAR' THEN 'year' WHEN 'YY' THEN 'year' WHEN 'RRRR' THEN 'year'
    WHEN 'HH' THEN 'hour' WHEN 'HH24' THEN 'hour' WHEN 'MI' THEN 'minute' END
$$;
CREATE OR REPLACE FUNCTION quarv_compat.trunc(d timestamp, mask text DEFAULT 'DD') RETURNS timestamp
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CAST(pg_catalog.date_trunc(quarv_compat.date_unit(mask), d) AS timestamp(0))
$$;
CREATE OR REPLACE FUNCTION quarv_compat.round(d timestamp, mask text DEFAULT 'DD') RETURNS timestamp
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN quarv_compat.date_unit(mask) = 'day'
              THEN CAST(pg_catalog.date_trunc('day', d + interval '12 hours') AS timestamp(0))
              ELSE quarv_compat.trunc(d, mask) END
$$;

-- SUBSTR with Oracle's positions: 0 counts as 1, a negative one counts from the end; a length
-- below 1 and an empty result give NULL.
CREATE OR REPLACE FUNCTION quarv_compat.substr(s text, p numeric, l numeric) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE
    WHEN l < 1 THEN NULL
    WHEN p < 0 AND -pg_catalog.trunc(p) > pg_catalog.length(s) THEN NULL
    ELSE NULLIF(pg_catalog.substr(s,
                  CASE WHEN p > 0 THEN pg_catalog.trunc(p)::int
                       WHEN p = 0 THEN 1
                       ELSE pg_catalog.length(s) + pg_catalog.trunc(p)::int + 1 END,
                  pg_catalog.trunc(l)::int), '') END
$$;
CREATE OR REPLACE FUNCTION quarv_compat.substr(s text, p numeric) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT quarv_compat.substr(s, p, pg_catalog.length(s) + 1)
$$;

-- Padding, searching and replacing, NULL where Oracle gives NULL.
CREATE OR REPLACE FUNCTION quarv_compat.lpad(s text, n numeric, fill text DEFAULT ' ') RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT NULLIF(pg_catalog.lpad(s, pg_catalog.trunc(n)::int, fill), '''')';
CREATE OR REPLACE FUNCTION quarv_compat.rpad(s text, n numeric, fill text DEFAULT ' ') RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT NULLIF(pg_catalog.rpad(s, pg_catalog.trunc(n)::int, fill), '''')';
CREATE OR REPLACE FUNCTION quarv_compat.replace(s text, target text, replacement text DEFAULT NULL) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN target IS NULL THEN s
              ELSE NULLIF(pg_catalog.replace(s, target, coalesce(replacement, '')), '') END
$$;
-- INSTR: the position of the n-th occurrence from a start (counting from the end when negative).
CREATE OR REPLACE FUNCTION quarv_compat.instr(s text, target text, start numeric DEFAULT 1, occurrence numeric DEFAULT 1)
  RETURNS numeric LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  position int := pg_catalog.trunc(start)::int;
  found int := 0;
BEGIN
  IF s IS NULL OR target IS NULL OR start IS NULL OR occurrence IS NULL THEN RETURN NULL; END IF;
  IF position = 0 OR occurrence < 1 THEN RETURN 0; END IF;
  IF position > 0 THEN
    WHILE position <= pg_catalog.length(s) LOOP
      IF pg_catalog.substr(s, position, pg_catalog.length(target)) = target THEN
        found := found + 1;
        IF found = occurrence THEN RETURN position; END IF;
      END IF;
      position := position + 1;
    END LOOP;
  ELSE
    position := pg_catalog.length(s) + position + 1;
    WHILE position >= 1 LOOP
      IF pg_catalog.substr(s, position, pg_catalog.length(target)) = target THEN
        found := found + 1;
        IF found = occurrence THEN RETURN position; END IF;
      END IF;
      position := position - 1;
    END LOOP;
  END IF;
  RETURN 0;
END
$$;

-- ADD_MONTHS keeps a month's last day the last day; LAST_DAY keeps the time of day.
CREATE OR REPLACE FUNCTION quarv_compat.last_day(d timestamp) RETURNS timestamp
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CAST(pg_catalog.date_trunc('month', d) + interval '1 month' - interval '1 day'
              + (d - pg_catalog.date_trunc('day', d)) AS timestamp(0))
$$;
CREATE OR REPLACE FUNCTION quarv_compat.add_months(d timestamp, n numeric) RETURNS timestamp
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN d = quarv_compat.last_day(d)
              THEN quarv_compat.last_day(CAST(d + pg_catalog.trunc(n)::int * interval '1 month' AS timestamp(0)))
              ELSE CAST(d + pg_catalog.trunc(n)::int * interval '1 month' AS timestamp(0)) END
$$;

-- GREATEST and LEAST are NULL when any argument is.
CREATE OR REPLACE FUNCTION quarv_compat.greatest(VARIADIC v anycompatiblearray) RETURNS anycompatible
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN pg_catalog.array_position(v, NULL) IS NULL THEN (SELECT max(x) FROM unnest(v) x) END
$$;
CREATE OR REPLACE FUNCTION quarv_compat.least(VARIADIC v anycompatiblearray) RETURNS anycompatible
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN pg_catalog.array_position(v, NULL) IS NULL THEN (SELECT min(x) FROM unnest(v) x) END
$$;

-- Letter case of every letter, accented ones included, whatever the database's collation.
CREATE OR REPLACE FUNCTION quarv_compat.upper(s text) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT pg_catalog.upper(s COLLATE "und-x-icu") $$;
CREATE OR REPLACE FUNCTION quarv_compat.lower(s text) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT pg_catalog.lower(s COLLATE "und-x-icu") $$;
CREATE OR REPLACE FUNCTION quarv_compat.initcap(s text) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT pg_catalog.initcap(s COLLATE "und-x-icu") $$;

CREATE OR REPLACE FUNCTION quarv_compat.to_number(s text) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CAST(NULLIF(pg_catalog.btrim(s), '') AS numeric) $$;
CREATE OR REPLACE FUNCTION quarv_compat.to_number(n numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT n';

-- TO_CHAR of numbers: PostgreSQL's masks are Oracle's, but a value too wide for its mask fills
-- the whole width with '#'. Without a mask, as '||' writes it.
CREATE OR REPLACE FUNCTION quarv_compat.to_char(n numeric, mask text) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN pg_catalog.strpos(r, '#') > 0 THEN pg_catalog.repeat('#', pg_catalog.length(r)) ELSE NULLIF(r, '') END
  FROM pg_catalog.to_char(n, mask) r
$$;
CREATE OR REPLACE FUNCTION quarv_compat.to_char(n numeric) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT quarv_compat.str(n)';
CREATE OR REPLACE FUNCTION quarv_compat.to_char(s text) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT s';

-- Date masks: RRRR and RR read as YYYY and YY; month names in the session's date language
-- (setting quarv.nls_date_language, "AMERICAN" unless ALTER SESSION changed it), without the
-- server's operating-system locales. The letter case of MON / Mon / mon is the name's.
CREATE OR REPLACE FUNCTION quarv_compat.date_mask(mask text, d timestamp) RETURNS text
  LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  m text := pg_catalog.replace(pg_catalog.replace(mask, 'RRRR', 'YYYY'), 'rrrr', 'yyyy');
  month int;
  abbreviation text;
  bare text;
  name text;
BEGIN
  m := pg_catalog.replace(pg_catalog.replace(m, 'RR', 'YY'), 'rr', 'yy');
  IF pg_catalog.upper(coalesce(pg_catalog.current_setting('quarv.nls_date_language', true), ''))
       <> 'BRAZILIAN PORTUGUESE' OR d IS NULL THEN
    RETURN m;
  END IF;
  month := extract(month FROM d)::int;
  abbreviation := (ARRAY['jan','fev','mar','abr','mai','jun','jul','ago','set','out','nov','dez'])[month];
  bare := (ARRAY['janeiro','fevereiro','março','abril','maio','junho','julho','agosto','setembro','outubro',
                 'novembro','dezembro'])[month];
  name := pg_catalog.rpad(bare, 9);
  -- FM drops the padding, which a quoted name would keep.
  m := pg_catalog.replace(m, 'FMMONTH', 'FM"' || pg_catalog.upper(bare) || '"');
  m := pg_catalog.replace(m, 'FMMonth', 'FM"' || pg_catalog.initcap(bare) || '"');
  m := pg_catalog.replace(m, 'FMmonth', 'FM"' || bare || '"');
  m := pg_catalog.replace(m, 'MONTH', '"' || pg_catalog.upper(name) || '"');
  m := pg_catalog.replace(m, 'Month', '"' || pg_catalog.initcap(name) || '"');
  m := pg_catalog.replace(m, 'month', '"' || name || '"');
  m := pg_catalog.replace(m, 'MON', '"' || pg_catalog.upper(abbreviation) || '"');
  m := pg_catalog.replace(m, 'Mon', '"' || pg_catalog.initcap(abbreviation) || '"');
  m := pg_catalog.replace(m, 'mon', '"' || abbreviation || '"');
  RETURN m;
END
$$;
CREATE OR REPLACE FUNCTION quarv_compat.to_char(d timestamp, mask text) RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT NULLIF(pg_catalog.to_char(d, quarv_compat.date_mask(mask, d)), '')
$$;
CREATE OR REPLACE FUNCTION quarv_compat.to_char(d timestamp) RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT quarv_compat.to_char(d, 'DD-MON-RR') $$;

-- Month names of the session's date language in a text to read, as PostgreSQL reads them.
CREATE OR REPLACE FUNCTION quarv_compat.english_months(s text) RETURNS text
  LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  names text[] := ARRAY['janeiro','fevereiro','março','abril','maio','junho','julho','agosto','setembro','outubro',
                        'novembro','dezembro'];
  abbreviations text[] := ARRAY['jan','fev','mar','abr','mai','jun','jul','ago','set','out','nov','dez'];
  english text[] := ARRAY['jan','feb','mar','apr','may','jun','jul','aug','sep','oct','nov','dec'];
BEGIN
  IF s IS NULL OR pg_catalog.upper(coalesce(pg_catalog.current_setting('quarv.nls_date_language', true), ''))
                  <> 'BRAZILIAN PORTUGUESE' THEN
    RETURN s;
  END IF;
  FOR i IN 1..12 LOOP
    s := pg_catalog.regexp_replace(s, '\m(' || names[i] || '|' || abbreviations[i] || ')\M', english[i], 'gi');
  END LOOP;
  RETURN s;
END
$$;

-- TO_DATE: read in UTC so that no daylight-saving gap of the server's zone moves a midnight. A
-- two-digit year under RR or RRRR takes Oracle's century window around the current year.
CREATE OR REPLACE FUNCTION quarv_compat.to_date(s text, mask text) RETURNS timestamp
  LANGUAGE plpgsql STABLE PARALLEL SAFE SET timezone = 'UTC' AS $$
DECLARE
  d timestamp := pg_catalog.to_timestamp(quarv_compat.english_months(NULLIF(s, '')), quarv_compat.date_mask(mask, NULL));
  year int := extract(year FROM d)::int;
  this_year int := extract(year FROM LOCALTIMESTAMP)::int;
  century int := this_year / 100 * 100;
BEGIN
  IF d IS NOT NULL AND year < 100 AND pg_catalog.strpos(pg_catalog.upper(mask), 'RR') > 0 THEN
    century := century + CASE WHEN this_year % 100 < 50 AND year >= 50 THEN -100
                              WHEN this_year % 100 >= 50 AND year < 50 THEN 100 ELSE 0 END;
    d := d + pg_catalog.make_interval(years => century);
  END IF;
  RETURN CAST(d AS timestamp(0));
END
$$;
CREATE OR REPLACE FUNCTION quarv_compat.to_date(d timestamp, mask text) RETURNS timestamp
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT d';
)sql");
}

// Sends one or more statements in a single libpq call, with no parameters bound, and blocks until
// the server has finished. Outside an open transaction PostgreSQL treats such a call as one
// transaction, so a failure halfway leaves none of the statements applied, unless the script holds
// its own BEGIN or COMMIT. Inside a transaction the caller has opened, the script joins it and
// lasts only if the caller commits; a failure then leaves that transaction aborted until it is
// rolled back.
void runServerScript(platform::db::Connection &connection, const QString &script)
{
    const cargas_db_handle handle = connection.handle();
    // The engine is tested before the pointer is used because the native pointer carries no type
    // of its own: under another engine it would not point to a PGconn, and the cast below could
    // not notice. A null pointer is turned away here too, before anything is sent.
    if (handle.engine != CARGAS_ENGINE_POSTGRES || !handle.native)
        throw DatabaseError(QStringLiteral("A PostgreSQL script needs a PostgreSQL connection"));
    // Borrowed from `connection`, which still refers to it, so it must not be closed with PQfinish
    // here.
    auto *conn = static_cast<PGconn *>(handle.native);
    // The temporary from toUtf8 lives until the end of this statement, which is enough because
    // PQexec returns only when the script is done. The bytes are UTF-8, so the session's
    // client_encoding has to be UTF8 for a name such as 'março' in the compatibility script to
    // arrive intact. PQexec hands back only the last result, but the server stops at the first
    // error, so an error in an early statement is the result seen here. libpq takes a C string: a
    // NUL character in the script would end it there.
    PGresult *result = PQexec(conn, script.toUtf8().constData());
    // A script ending in a command such as CREATE FUNCTION gives PGRES_COMMAND_OK; one ending in a
    // SELECT gives PGRES_TUPLES_OK, and its rows are discarded. Every other status counts as
    // failure, including PGRES_EMPTY_QUERY for an empty script and the COPY states. A null result,
    // which libpq returns when it runs out of memory or cannot send the command, fails as well,
    // since PQresultStatus reads null as PGRES_FATAL_ERROR.
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    // Copied before PQclear because the message text belongs to the result and is freed with it.
    // libpq ends its messages with a newline, which trimmed() removes.
    const QString message = ok ? QString() : QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    // Released ahead of the throw, so the failing path frees the result as the successful one
    // does; PQclear accepts null.
    PQclear(result);
    if (!ok)
        throw DatabaseError(message);
}

} // namespace platform::postgres

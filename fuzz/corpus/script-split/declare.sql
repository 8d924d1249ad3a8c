DECLARE
  x NUMBER;
BEGIN
  CASE WHEN 1 = 1 THEN x := 1; END CASE;
  LOOP EXIT; END LOOP;
END label;
select 1 from dual;

create table quarv.t (a number(10), b varchar2(40));
insert into quarv.t values (1, '');
/
CREATE OR REPLACE TRIGGER quarv.trg BEFORE INSERT ON quarv.t FOR EACH ROW
BEGIN
  IF :new.a IS NULL THEN
    :new.a := 0;
  END IF;
END;
/
BEGIN quarv.p; END;
-- only a comment;

/* a;b */ select ';' from dual; select "x;y" from dual
/

select decode(a, null, 'n', 1, 'um', 'outro'), trunc(sysdate) - 30, to_char(sysdate, 'DD/MM/RRRR'), substr(x, 0, 2), 5 / 2, row_number() over (partition by a order by b desc) rn from dual -- fim

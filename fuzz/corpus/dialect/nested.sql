select * from (select a.*, greatest(a.x, a.y) g from quarv_ven.romaneio a where a.data between to_date('01/01/2024','dd/mm/yyyy') and sysdate + 1 /* Clausula WHERE */) order by g nulls first

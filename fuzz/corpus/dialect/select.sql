select t.razao_social, nvl(t.fantasia, 'x') "Nome" from quarv.empresa t where t.codigo_empresa = :empresa order by 1

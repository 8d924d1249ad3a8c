// Does nothing when called; it only gives this source one definition to compile.
void cargas_erpdb_placeholder() {}

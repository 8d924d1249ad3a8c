#include "platform/postgres/postgres_engine.h"

namespace platform::postgres {

QString compatibilityScript()
{
    return QStringLiteral(R"sql(
CREATE SCHEMA IF NOT EXISTS quarv_compat;
)sql");
}

} // namespace platform::postgres

/*
 * Keeps the message twice: UTF-8 for what(), the QString for message().
 */
#include "platform/core/errors.h"

namespace platform {

Error::Error(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}

DatabaseError::DatabaseError(const QString &message, int code) : Error(message), code_(code) {}

} // namespace platform

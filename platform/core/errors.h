#pragma once
// Error types of the module. Errors are exceptions: they travel from where they happen to the
// event handler of the window, whose guard hands them to the application's error hook.
#include <QString>
#include <stdexcept>

namespace platform {

// An error with a message meant for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message);
    const QString &message() const { return message_; }

private:
    QString message_;
};

// An error raised by the database engine; message() is the engine's own text
// (for server objects: "ORA-20xxx: text").
class DatabaseError : public Error {
public:
    explicit DatabaseError(const QString &message, int code = 0);
    int code() const { return code_; }

private:
    int code_;
};

// A silent abort: guards swallow it and show nothing.
class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

} // namespace platform

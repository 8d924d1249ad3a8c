#pragma once
// The module bound to a fresh ERP database, with helpers to note accounting inconsistencies the
// way the server's on-line accounting does and to look at what is left of them.
#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "tests/support/module_fixture.h"

#include <QString>

namespace testing_support {

class ErrorFixture : public BoundModuleFixture {
protected:
    // An error that reaches the application's error hook fails the test (instead of opening the
    // module's error window with nobody to close it); tests that expect one install their own.
    void SetUp() override;
    void TearDown() override;

    // An inconsistency the accounting found in the session (recorded by grava_inconsistencia).
    void noteInconsistency(int company, platform::DateTime date, int key, const QString &kind, const QString &document,
                           const QString &description);
    // Rows noted but not yet recorded, and rows recorded in the table.
    std::int64_t pendingCount();
    std::int64_t recordedCount();
    // A server text for messages that contain `fragment`.
    void addErrorText(const QString &fragment, const QString &text);
    void addCompany(int code, const QString &name);
    void setCurrentCompany(int code);

    // Replaces one of the package's procedures for the test (TearDown restores them all).
    void replaceProcedure(const char *name, std::function<void()> body);
};

} // namespace testing_support

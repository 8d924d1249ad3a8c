#pragma once
// How far a writer is through a table's rows. Called as rows are written (every few hundred rows
// and after the last) with the rows written so far and the table's row count. It may raise (for
// instance platform::Abort when the user cancels): the writer then stops, leaving no file behind
// and the file that was there before as it was.
#include <cstddef>
#include <functional>

namespace platform::exporting {

using ExportProgress = std::function<void(std::size_t rowsWritten, std::size_t rowCount)>;

// Counts the rows a writer has written and reports them now and then.
class RowProgress {
public:
    RowProgress(const ExportProgress &progress, std::size_t rowCount) : progress_(progress), rowCount_(rowCount) {}

    void rowWritten()
    {
        if (++written_ % kEvery == 0 || written_ == rowCount_)
            report();
    }
    void report() const
    {
        if (progress_)
            progress_(written_, rowCount_);
    }

private:
    static constexpr std::size_t kEvery = 256;
    const ExportProgress &progress_;
    std::size_t rowCount_;
    std::size_t written_ = 0;
};

} // namespace platform::exporting

#pragma once
// Stopping work: whoever may stop a piece of work holds a CancelToken and
// hands a copy to the work, which looks at it between its steps.
#include <atomic>
#include <memory>

namespace veska {

class CancelToken {
public:
    CancelToken();
    // Asks the work to stop (from any thread).
    void cancel() const;
    bool cancelled() const;

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

} // namespace veska

#include "values/cancel.h"

namespace veska {

CancelToken::CancelToken() : flag_(std::make_shared<std::atomic<bool>>(false)) {}

void CancelToken::cancel() const
{
    flag_->store(true);
}

bool CancelToken::cancelled() const
{
    return flag_->load();
}

} // namespace veska

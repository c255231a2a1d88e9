// Keeps the thread's error status as it was: the error actions and the
// error analysis run operations whose own failures must not reach the
// status the caller of the failed call reads.
#pragma once

#include "core/thread_context.h"
#include "pylxtra/pyl_error.h"

namespace pyl {

class SavedErrorStatus {
 public:
  explicit SavedErrorStatus(PylThreadContext& context)
      : context_(context), saved_(context.errorStatus) {}
  ~SavedErrorStatus() { context_.errorStatus = saved_; }
  SavedErrorStatus(const SavedErrorStatus&) = delete;
  SavedErrorStatus& operator=(const SavedErrorStatus&) = delete;

 private:
  PylThreadContext& context_;
  PYLERROR saved_;
};

// The error hold flag for the scope: the extended error information is
// left alone while an exception message is put.
class ErrorHold {
 public:
  explicit ErrorHold(PylThreadContext& context) : context_(context) {
    context_.errorActionFlag = 1;
  }
  ~ErrorHold() { context_.errorActionFlag = 0; }
  ErrorHold(const ErrorHold&) = delete;
  ErrorHold& operator=(const ErrorHold&) = delete;

 private:
  PylThreadContext& context_;
};

}  // namespace pyl

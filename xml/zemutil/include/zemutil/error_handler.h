// Error handlers: a caller decides whether an operation stops at the first
// reported error (ZemErrorThrower) or collects them all (ZemErrorCollector).
#pragma once

#include <vector>

#include "vobutil/error.h"
#include "zem_export.h"
#include "zemutil/auto_ptr.h"

class ZEM_EXPORT ZemErrorHandler {
 public:
  virtual ~ZemErrorHandler();
  // Reports one error.
  virtual void handleError(const VobErrorFull& error) = 0;
};

// Raises every reported error at once.
class ZEM_EXPORT ZemErrorThrower : public ZemErrorHandler {
 public:
  void handleError(const VobErrorFull& error) override;
};

// Keeps a copy of every reported error, in the order reported. Belongs to
// one thread at a time.
class ZEM_EXPORT ZemErrorCollector : public ZemErrorHandler {
 public:
  using ErrorList = std::vector<zemauto_ptr<VobErrorFull>>;

  ZemErrorCollector() = default;
  // Copying hands the collected errors over: each entry of the source is
  // left empty.
  ZemErrorCollector(ZemErrorCollector& other);
  ZemErrorCollector& operator=(ZemErrorCollector& other);
  ~ZemErrorCollector() override;

  void handleError(const VobErrorFull& error) override;
  bool hasErrors() const { return !errors_.empty(); }
  // Deletes every collected error.
  void reset() { errors_.clear(); }
  const ErrorList& getErrors() const { return errors_; }

 private:
  void takeFrom(ZemErrorCollector& other);
  ErrorList errors_;
};

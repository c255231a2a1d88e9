// Error handlers: raise at once, or collect.
#include "zemutil/error_handler.h"

#include "zemutil/error_raise.h"

ZemErrorHandler::~ZemErrorHandler() = default;

void ZemErrorThrower::handleError(const VobErrorFull& error) { zemThrow(error); }

ZemErrorCollector::ZemErrorCollector(ZemErrorCollector& other) : ZemErrorHandler() {
  takeFrom(other);
}

ZemErrorCollector& ZemErrorCollector::operator=(ZemErrorCollector& other) {
  if (this != &other) {
    errors_.clear();
    takeFrom(other);
  }
  return *this;
}

ZemErrorCollector::~ZemErrorCollector() = default;

void ZemErrorCollector::takeFrom(ZemErrorCollector& other) {
  errors_.reserve(other.errors_.size());
  for (auto& entry : other.errors_) errors_.emplace_back(entry);
}

void ZemErrorCollector::handleError(const VobErrorFull& error) {
  // The copy is owned by its entry as soon as it exists, so a failed append
  // deletes it.
  zemauto_ptr<VobErrorFull> copy(static_cast<VobErrorFull*>(error.clone()));
  errors_.push_back(std::move(copy));
}

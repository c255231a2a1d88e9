// The answers a reporter's unit of work put, kept until its commit. A
// transport that learns only at the commit that they found no queue (over
// the broker: the publish comes back, the requester's reply queue gone with
// it) still commits the rest of the unit; the kept answers then go to the
// connector's exception service, as a put that finds its queue gone does at
// once, and the transaction ends answered instead of coming back with every
// restart.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "yixfw320/yix_messages.h"

namespace yixfwk {

class UnitAnswers {
 public:
  void keep(const yixVelaMessage& answer) {
    kept_.push_back(std::make_unique<yixVelaMessage>(&answer));
  }
  // Hands the kept answers over; none are kept after.
  std::vector<std::unique_ptr<yixVelaMessage>> take() { return std::exchange(kept_, {}); }
  void forget() { kept_.clear(); }

 private:
  std::vector<std::unique_ptr<yixVelaMessage>> kept_;
};

}  // namespace yixfwk

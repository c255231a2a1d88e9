// A child process that opens the queue manager on its own and gets the
// first message of a queue in unit 1, then waits there to be killed.
#pragma once

#include <memory>
#include <string>

#include "message_record.h"
#include "qmgr/queue_manager.h"
#include "vela_test/holding_child.h"

// `alsoPuts`: the child also puts a response in the unit; `commits`: it
// commits the unit; `letsGo`: it then lets its queue manager go, living on
// with what it holds. Returns once the child holds (or has committed) the
// message; its answer is 'y' when every step went through.
inline vela_test::HoldingChild childHoldingAGet(const std::string& folder, const char* queue,
                                                bool alsoPuts = false, bool commits = false,
                                                bool letsGo = false) {
  return vela_test::forkHolding([&](auto tell) {
    auto own = std::make_unique<mqs::QueueManager>(folder, "QM");
    mqs::GetRequest request;
    char buffer[64];
    request.queue = queue;
    request.unit = 1;
    request.buffer = buffer;
    request.bufferSize = sizeof buffer;
    mqs::MessageRecord got;
    mqs::MessageRecord response;
    const std::string text = "response";
    response.data.assign(text.begin(), text.end());
    response.priority = 0;
    const bool ok = own->get(request, got) == mqs::Outcome::Done &&
                    (!alsoPuts || own->put(queue, response, 1) == mqs::Outcome::Done);
    if (ok && commits) own->commit(1);
    if (letsGo) own.reset();
    tell(ok ? 'y' : 'n');
  });
}

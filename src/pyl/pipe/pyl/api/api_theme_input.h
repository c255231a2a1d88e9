// The records a theme build takes from its caller, read field by field
// within the descriptor's BufLen: a record longer than BufLen is refused.
// Each reader records its refusal (the positions of its own step) and
// returns 0.
#pragma once

#include <cstdint>
#include <functional>

#include "pyl/pyl.h"

struct PYLWFLOW_5;

namespace pyl::themein {

// One entry of a persistent trailer list.
struct Trailer {
  uint32_t type;
  uint32_t method;
  const uint8_t* data;
  uint32_t length;
};

// Walks a trailer list, handing each entry to store (which may fail).
int32_t walkTrailerList(const PYLBUFFER& list, const std::function<int32_t(const Trailer&)>& store);

// CoA and CoD of a confirmation record, each 0 or 1.
int32_t readConfirm(const PYLBUFFER& record, uint32_t& coa, uint32_t& cod);

// Refuses a record of `size` bytes that BufLen does not hold.
int32_t holds(const PYLBUFFER& record, uint64_t size);

// The size of a supplied workflow of version 4 or 5, 0 for any other (no
// more is read than BufLen holds).
uint64_t workflowSize(const PYLBUFFER& record);

// A version 5 copy of a supplied workflow (version 4 is converted: the
// three source fields stay empty), a block of the calling thread.
int32_t copyWorkflow(HPYL handle, const PYLBUFFER& record, PYLWFLOW_5** copy);

}  // namespace pyl::themein

// One exit's call on send, shared by the service and the web exits: the
// per-exit fields of the send record, a cleared action record and the
// record for the exit's interface level.
#pragma once

#include <cstdint>

#include "pyl/pyl_service_exit.h"
#include "pyl/pyl_types.h"
#include "send_receive_control.h"
#include "service_exit_common.h"

namespace pyl {

struct PylExitNode;

class SendExitCall {
 public:
  // Fills the record's security header, the data stored for the exit and
  // its persistent trailer (interface level 4 on), and points the message
  // copy at the data the send holds now.
  SendExitCall(HPYL handle, PylSendControl& send, const PylExitNode& node, PYLSERVSEND& record,
               PYLMSG_3& copy);
  SendExitCall(const SendExitCall&) = delete;
  SendExitCall& operator=(const SendExitCall&) = delete;

  // The record for the exit's level (a version 4 record with the pass's
  // workflow copy at level 4); null when the copy could not be built.
  PYLSERVSEND* record(PassWorkflowCopy& level4);
  // The version 3 record of a level 3 exit; null when the forms could not
  // be built.
  PYLSERVSEND_3* level3Record(Level3Forms& forms, const PYLMSG_3& copy);
  PYLSERVACT_2& actions() { return actions_; }

 private:
  PylSendControl& send_;
  const PylExitNode& node_;
  PYLSERVSEND& record_;
  PYLSERVSEND level4Record_{};
  PYLSERVSEND_3 level3Record_{};
  PYLSERVACT_2 actions_{};
  ScopedLibraryBuffer ilsBuffer_;
  ScopedLibraryBuffer persistBuffer_;
};

}  // namespace pyl

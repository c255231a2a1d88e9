// One exit's call on send, shared by the service and the web exits: the
// per-exit fields of the send record, a cleared action record and the
// record for the exit's interface level.
#pragma once

#include <cstdint>

#include "core/exit_guard.h"
#include "core/exit_registry.h"
#include "core/handle_table.h"
#include "core/theme_block.h"
#include "core/zero_fill.h"
#include "exits/service_exit_common.h"
#include "pyl/pyl_service_exit.h"
#include "pyl/pyl_types.h"
#include "trailers/send_receive_control.h"

namespace pyl {

class SendExitCall {
 public:
  // Fills the record's security header, the data stored for the exit and
  // its persistent trailer (interface level 4 on), and points the message
  // copy at the data the send holds now. In line: every exit of every send
  // takes it.
  [[gnu::always_inline]] SendExitCall(HPYL handle, PylSendControl& send, const PylExitNode& node,
                                      PYLSERVSEND& record, PYLMSG_3& copy)
      : send_(send), node_(node), record_(record) {
    zeroRecord(actions_);
    const PYLXIT& d = node.descriptor;
    record.pSecurity =
        findSecurityHeader(send.putOptions ? send.putOptions->pSecurity : nullptr, d.Method);
    record.ILSPresent = record.ILSLength = record.ILSWord = 0;
    record.pILSData = record.pPersistent = nullptr;
    record.PersistentLength = 0;
    record.Flags &= ~PYLSVCREC_PERSISTENT;
    actions_.Version = 1;
    refreshMessageCopy(copy, PylDataFields{send.msgBufferSize, send.msgBuffer, send.msgLength,
                                           send.tagBufferSize, send.tagBuffer, send.tagLength});
    if (d.InterfaceLevel < 4) return;
    const PylTheme* theme = handleBlock<PylTheme>(send.theme, PYL_THEME_SIGNATURE);
    if ((send.putOptions && send.putOptions->hToILS) || (theme && theme->persistent.first))
      takeStoredData(handle);
  }
  SendExitCall(const SendExitCall&) = delete;
  SendExitCall& operator=(const SendExitCall&) = delete;

  // Chooses the record for the exit's interface level: version 3 (the
  // pass's version 2 forms) below level 4, version 4 (the pass's workflow
  // copy) at level 4, the pass's version 5 record above. False when a form
  // or copy could not be built; the exit is then not to be called. Inline,
  // as the call below: every exit of every send takes both.
  bool chooseRecord(PassWorkflowCopy& level4, Level3Forms& level3, const PYLMSG_3& copy) {
    if (node_.descriptor.InterfaceLevel < 4) {
      chosen3_ = level3Record(level3, copy);
      return chosen3_ != nullptr;
    }
    chosen_ = node_.descriptor.InterfaceLevel == 4 ? level4Form(level4) : &record_;
    return chosen_ != nullptr;
  }
  // Calls the exit's on-send slot (2) with the chosen record, guarded unless
  // the exit asks otherwise; the exit's response.
  [[gnu::always_inline]] int32_t invoke(PYLXCTL* ctl) {
    const PYLXIT& d = node_.descriptor;
    if (chosen3_) return callExitSlot<PYLXSERVICE_SEND3_FN>(d, 2, ctl, chosen3_, &actions_);
    return callExitSlot<PYLXSERVICE_SEND_FN>(d, 2, ctl, chosen_, &actions_);
  }
  PYLSERVACT_2& actions() { return actions_; }

 private:
  // The data stored for the exit and its persistent trailer, into the
  // record: the look-ups of an exit that has either.
  void takeStoredData(HPYL handle);
  PYLSERVSEND* level4Form(PassWorkflowCopy& level4);
  PYLSERVSEND_3* level3Record(Level3Forms& forms, const PYLMSG_3& copy);

  PylSendControl& send_;
  const PylExitNode& node_;
  PYLSERVSEND& record_;
  // Each written whole before it is handed out, and only for its level.
  PYLSERVSEND level4Record_;
  PYLSERVSEND_3 level3Record_;
  PYLSERVACT_2 actions_;  // cleared first thing
  PYLSERVSEND* chosen_ = nullptr;
  PYLSERVSEND_3* chosen3_ = nullptr;
  ScopedLibraryBuffer ilsBuffer_;
  ScopedLibraryBuffer persistBuffer_;
};

}  // namespace pyl

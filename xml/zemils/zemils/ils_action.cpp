/*
 * Fills the action record that an exit answers with. The buffer setters store a descriptor of the
 * caller's block without copying the data, and action bits are only ever added, so earlier actions
 * stay in force.
 */
#include "zemils/ils_helper.h"

void ZemIlsAction::setMsgBuffer(void* buffer, int32_t dataLength, uint32_t bufferSize) const {
  record_->Actions |= PYLSACT_MSGBUFFER | PYLSACT_MSGLEN;
  record_->MsgBuffer = PYLBUFFER{0, bufferSize, buffer};
  record_->MsgLen = dataLength;
}

void ZemIlsAction::setTagBuffer(void* buffer, int32_t dataLength, uint32_t bufferSize) const {
  record_->Actions |= PYLSACT_TAGBUFFER | PYLSACT_TAGLEN;
  record_->TagBuffer = PYLBUFFER{0, bufferSize, buffer};
  record_->TagLen = dataLength;
}

void ZemIlsAction::setTrlBuffer(void* buffer, uint32_t length) const {
  record_->Trailer = PYLBUFFER{0, length, buffer};
  record_->Actions |= PYLSACT_TRAILER;
}

// Sets no action bit: the caller adds those of the fields to be taken, as setNewMsgFormat does.
void ZemIlsAction::setMsgPointer(PYLMSG_3* message) const { record_->pMessage = message; }

void ZemIlsAction::addAction(uint32_t bits) const { record_->Actions |= bits; }

#include "pylo/pylx_messages.h"

#include "frame/impl_access.h"
#include "messages/impl_exception_message.h"
#include "messages/impl_incoming.h"
#include "messages/impl_outgoing.h"

void pylxTakeRetrieved(VelaStorable& target, VelaStorable& retrieved) {
  VelaImplAccess::exchange(target, retrieved);
}

PylxMessageView::PylxMessageView(const VelaClientRequest& m) : m_impl(VelaImplAccess::impl(m)) {}
PylxMessageView::PylxMessageView(const VelaClientResponse& m) : m_impl(VelaImplAccess::impl(m)) {}
PylxMessageView::PylxMessageView(const VelaBeRequest& m) : m_impl(VelaImplAccess::impl(m)) {}
PylxMessageView::PylxMessageView(const VelaBeResponse& m) : m_impl(VelaImplAccess::impl(m)) {}
PylxMessageView::PylxMessageView(const VelaStorable& m) : m_impl(VelaImplAccess::impl(m)) {}
PylxMessageView::PylxMessageView(const VelaExceptionMessage& m) : m_impl(VelaImplAccess::impl(m)) {}
PylxMessageView::PylxMessageView(const VelaPublication& m) : m_impl(VelaImplAccess::impl(m)) {}
PylxMessageView::PylxMessageView(const VelaSubscription& m) : m_impl(VelaImplAccess::impl(m)) {}

void PylxMessageView::beSmart() { m_impl->beSmart(); }

int32_t PylxMessageView::msgType() const { return m_impl->record().MsgType; }
int32_t PylxMessageView::priority() const { return m_impl->record().Priority; }
int32_t PylxMessageView::persistence() const { return m_impl->record().Persistence; }
int32_t PylxMessageView::format() const { return m_impl->record().Format; }
int32_t PylxMessageView::feedback() const { return m_impl->record().Feedback; }
int32_t PylxMessageView::expiry() const { return m_impl->record().Expiry; }
int32_t PylxMessageView::codepage() const { return m_impl->record().CodePage; }
int32_t PylxMessageView::encoding() const { return m_impl->record().Encoding; }
uint32_t PylxMessageView::status() const { return m_impl->record().Status; }
int32_t PylxMessageView::backoutCount() const { return m_impl->record().BackoutCount; }
void PylxMessageView::setPriority(int32_t v) { m_impl->setPriority(v); }
void PylxMessageView::setPersistence(int32_t v) { m_impl->setPersistence(v); }
void PylxMessageView::setFormat(int32_t v) { m_impl->setFormat(v); }
void PylxMessageView::setFeedback(int32_t v) { m_impl->setFeedback(v); }
void PylxMessageView::setExpiry(int32_t v) { m_impl->setExpiry(v); }
void PylxMessageView::setCodepage(int32_t v) { m_impl->setCodepage(v); }
void PylxMessageView::setEncoding(int32_t v) { m_impl->setEncoding(v); }

const uint8_t* PylxMessageView::recordMsgId() const { return m_impl->record().MsgId; }
const uint8_t* PylxMessageView::recordCorrelId() const { return m_impl->record().CorrelId; }
void PylxMessageView::setMsgId(const VelaMsgId& id) { m_impl->setMsgId(id); }
void PylxMessageView::setCorrelId(const VelaMsgId& id) { m_impl->setCorrelId(id); }

const void* PylxMessageView::msgBuffer() const { return m_impl->getMsgBuffer(); }
int32_t PylxMessageView::msgLength() const { return m_impl->getMsgLength(); }
const void* PylxMessageView::tagBuffer() const { return m_impl->getTagBuffer(); }
int32_t PylxMessageView::tagLength() const { return m_impl->getTagLength(); }
bool PylxMessageView::setMsgBuffer(const void* data, int length) {
  return m_impl->setMsgBuffer(data, length);
}
bool PylxMessageView::setTagBuffer(const void* data, int length) {
  return m_impl->setTagBuffer(data, length);
}

const char* PylxMessageView::formatName() const { return m_impl->record().FormatName; }
const char* PylxMessageView::msgName() const { return m_impl->record().MsgName; }
const char* PylxMessageView::subjectName() const { return m_impl->record().SubjectName; }
void PylxMessageView::setFormatName(const char* name) { m_impl->setFormatName(name); }
void PylxMessageView::setMsgName(const char* name) { m_impl->setMsgName(name); }

VelaTimestamp PylxMessageView::timestamp() const { return m_impl->getTimestamp(); }
VelaILSData* PylxMessageView::getILSData() const { return m_impl->getILSData(); }

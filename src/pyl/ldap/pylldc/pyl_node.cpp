// The public Node entry's operations, each its implementation's.
#include "pylldc/pyl_node.h"

#include "pylldci/typed_entries/pyl_node.h"

pylNode::pylNode() : pylTypedEntry(std::make_unique<pylNodeImpl>()) {}
pylNode::~pylNode() = default;
pylNode::pylNode(const pylNode& other) : pylTypedEntry(copyOf<pylNodeImpl>(other)) {}
pylNode& pylNode::operator=(const pylNode& other) {
  assignFrom<pylNodeImpl>(other);
  return *this;
}
pylNodeImpl& pylNode::impl() const { return implAs<pylNodeImpl>(); }

const char* pylNode::mqQMgr() const { return impl().mqQMgr(); }
bool pylNode::setMqQMgr(const char* s) { return impl().setMqQMgr(s); }
const char* pylNode::mqQModel() const { return impl().mqQModel(); }
bool pylNode::setMqQModel(const char* s) { return impl().setMqQModel(s); }
const char* pylNode::nodeKey() const { return impl().nodeKey(); }
bool pylNode::setNodeKey(const char* s) { return impl().setNodeKey(s); }
const char* pylNode::log() const { return impl().log(); }
bool pylNode::setLog(const char* s) { return impl().setLog(s); }
const char* pylNode::mqSeriesV5() const { return impl().mqSeriesV5(); }
bool pylNode::setMqSeriesV5(const char* s) { return impl().setMqSeriesV5(s); }
const char* pylNode::logFileName() const { return impl().logFileName(); }
bool pylNode::setLogFileName(const char* s) { return impl().setLogFileName(s); }
const char* pylNode::ems() const { return impl().ems(); }
bool pylNode::setEms(const char* s) { return impl().setEms(s); }
const char* pylNode::deadLetter() const { return impl().deadLetter(); }
bool pylNode::setDeadLetter(const char* s) { return impl().setDeadLetter(s); }
const char* pylNode::mqOptions() const { return impl().mqOptions(); }
bool pylNode::setMqOptions(const char* s) { return impl().setMqOptions(s); }
const char* pylNode::nodeProfile() const { return impl().nodeProfile(); }
bool pylNode::setNodeProfile(const char* s) { return impl().setNodeProfile(s); }
const char* pylNode::failureTraceDir() const { return impl().failureTraceDir(); }
bool pylNode::setFailureTraceDir(const char* s) { return impl().setFailureTraceDir(s); }
const char* pylNode::failureTraceCond() const { return impl().failureTraceCond(); }
bool pylNode::setFailureTraceCond(const char* s) { return impl().setFailureTraceCond(s); }
const char* pylNode::location() const { return impl().location(); }
bool pylNode::setLocation(const char* s) { return impl().setLocation(s); }
const char* pylNode::httpProxy() const { return impl().httpProxy(); }
bool pylNode::setHttpProxy(const char* s) { return impl().setHttpProxy(s); }
const char* pylNode::logPrefix() const { return impl().logPrefix(); }
bool pylNode::setLogPrefix(const char* s) { return impl().setLogPrefix(s); }
const char* pylNode::nlsLocaleDir() const { return impl().nlsLocaleDir(); }
bool pylNode::setNlsLocaleDir(const char* s) { return impl().setNlsLocaleDir(s); }
int32_t pylNode::cacheSize() const { return impl().cacheSize(); }
bool pylNode::setCacheSize(int32_t v) { return impl().setCacheSize(v); }
int32_t pylNode::cacheRetain() const { return impl().cacheRetain(); }
bool pylNode::setCacheRetain(int32_t v) { return impl().setCacheRetain(v); }
int32_t pylNode::cTime() const { return impl().cTime(); }
bool pylNode::setCTime(int32_t v) { return impl().setCTime(v); }
int32_t pylNode::cSize() const { return impl().cSize(); }
bool pylNode::setCSize(int32_t v) { return impl().setCSize(v); }
int32_t pylNode::rteTime() const { return impl().rteTime(); }
bool pylNode::setRteTime(int32_t v) { return impl().setRteTime(v); }
int32_t pylNode::rteSize() const { return impl().rteSize(); }
bool pylNode::setRteSize(int32_t v) { return impl().setRteSize(v); }
int32_t pylNode::briTime() const { return impl().briTime(); }
bool pylNode::setBriTime(int32_t v) { return impl().setBriTime(v); }
int32_t pylNode::failureTraceSize() const { return impl().failureTraceSize(); }
bool pylNode::setFailureTraceSize(int32_t v) { return impl().setFailureTraceSize(v); }
int32_t pylNode::maxAppl() const { return impl().maxAppl(); }
bool pylNode::setMaxAppl(int32_t v) { return impl().setMaxAppl(v); }
int32_t pylNode::transfersz() const { return impl().transfersz(); }
bool pylNode::setTransfersz(int32_t v) { return impl().setTransfersz(v); }
int32_t pylNode::checkTime() const { return impl().checkTime(); }
bool pylNode::setCheckTime(int32_t v) { return impl().setCheckTime(v); }
int32_t pylNode::lumtDays() const { return impl().lumtDays(); }
bool pylNode::setLumtDays(int32_t v) { return impl().setLumtDays(v); }
int32_t pylNode::lumtEntries() const { return impl().lumtEntries(); }
bool pylNode::setLumtEntries(int32_t v) { return impl().setLumtEntries(v); }
int32_t pylNode::lumtActive() const { return impl().lumtActive(); }
bool pylNode::setLumtActive(int32_t v) { return impl().setLumtActive(v); }
int32_t pylNode::lumtComplete() const { return impl().lumtComplete(); }
bool pylNode::setLumtComplete(int32_t v) { return impl().setLumtComplete(v); }
int32_t pylNode::logSize() const { return impl().logSize(); }
bool pylNode::setLogSize(int32_t v) { return impl().setLogSize(v); }
int32_t pylNode::logNum() const { return impl().logNum(); }
bool pylNode::setLogNum(int32_t v) { return impl().setLogNum(v); }
int32_t pylNode::logging() const { return impl().logging(); }
bool pylNode::setLogging(int32_t v) { return impl().setLogging(v); }
int32_t pylNode::tibMaxSize() const { return impl().tibMaxSize(); }
bool pylNode::setTibMaxSize(int32_t v) { return impl().setTibMaxSize(v); }
int32_t pylNode::tibMaxTime() const { return impl().tibMaxTime(); }
bool pylNode::setTibMaxTime(int32_t v) { return impl().setTibMaxTime(v); }
int32_t pylNode::tibMaxDepth() const { return impl().tibMaxDepth(); }
bool pylNode::setTibMaxDepth(int32_t v) { return impl().setTibMaxDepth(v); }
int32_t pylNode::mqPubSub() const { return impl().mqPubSub(); }
bool pylNode::setMqPubSub(int32_t v) { return impl().setMqPubSub(v); }
int32_t pylNode::idleTimeout() const { return impl().idleTimeout(); }
bool pylNode::setIdleTimeout(int32_t v) { return impl().setIdleTimeout(v); }
int32_t pylNode::logFlags() const { return impl().logFlags(); }
bool pylNode::setLog(int32_t flags) { return impl().setLog(flags); }
int32_t pylNode::failureTraceCondFlags() const { return impl().failureTraceCondFlags(); }
bool pylNode::setFailureTraceCond(int32_t flags) { return impl().setFailureTraceCond(flags); }
int32_t pylNode::mqOptionsFlags() const { return impl().mqOptionsFlags(); }
bool pylNode::setMqOptions(int32_t options) { return impl().setMqOptions(options); }
int32_t pylNode::persist() const { return impl().persist(); }
bool pylNode::setPersist(int32_t on) { return impl().setPersist(on); }

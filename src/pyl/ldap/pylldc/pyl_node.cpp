// The public Node entry's operations, each its implementation's.
#include "pylldc/pyl_node.h"

pylNode::pylNode() = default;
pylNode::~pylNode() = default;
pylNode::pylNode(const pylNode& other) = default;
pylNode& pylNode::operator=(const pylNode& other) = default;

const char* pylNode::mqQMgr() const { return impl_->mqQMgr(); }
bool pylNode::setMqQMgr(const char* s) { return impl_->setMqQMgr(s); }
const char* pylNode::mqQModel() const { return impl_->mqQModel(); }
bool pylNode::setMqQModel(const char* s) { return impl_->setMqQModel(s); }
const char* pylNode::nodeKey() const { return impl_->nodeKey(); }
bool pylNode::setNodeKey(const char* s) { return impl_->setNodeKey(s); }
const char* pylNode::log() const { return impl_->log(); }
bool pylNode::setLog(const char* s) { return impl_->setLog(s); }
const char* pylNode::mqSeriesV5() const { return impl_->mqSeriesV5(); }
bool pylNode::setMqSeriesV5(const char* s) { return impl_->setMqSeriesV5(s); }
const char* pylNode::logFileName() const { return impl_->logFileName(); }
bool pylNode::setLogFileName(const char* s) { return impl_->setLogFileName(s); }
const char* pylNode::ems() const { return impl_->ems(); }
bool pylNode::setEms(const char* s) { return impl_->setEms(s); }
const char* pylNode::deadLetter() const { return impl_->deadLetter(); }
bool pylNode::setDeadLetter(const char* s) { return impl_->setDeadLetter(s); }
const char* pylNode::mqOptions() const { return impl_->mqOptions(); }
bool pylNode::setMqOptions(const char* s) { return impl_->setMqOptions(s); }
const char* pylNode::nodeProfile() const { return impl_->nodeProfile(); }
bool pylNode::setNodeProfile(const char* s) { return impl_->setNodeProfile(s); }
const char* pylNode::failureTraceDir() const { return impl_->failureTraceDir(); }
bool pylNode::setFailureTraceDir(const char* s) { return impl_->setFailureTraceDir(s); }
const char* pylNode::failureTraceCond() const { return impl_->failureTraceCond(); }
bool pylNode::setFailureTraceCond(const char* s) { return impl_->setFailureTraceCond(s); }
const char* pylNode::location() const { return impl_->location(); }
bool pylNode::setLocation(const char* s) { return impl_->setLocation(s); }
const char* pylNode::httpProxy() const { return impl_->httpProxy(); }
bool pylNode::setHttpProxy(const char* s) { return impl_->setHttpProxy(s); }
const char* pylNode::logPrefix() const { return impl_->logPrefix(); }
bool pylNode::setLogPrefix(const char* s) { return impl_->setLogPrefix(s); }
const char* pylNode::nlsLocaleDir() const { return impl_->nlsLocaleDir(); }
bool pylNode::setNlsLocaleDir(const char* s) { return impl_->setNlsLocaleDir(s); }
int32_t pylNode::cacheSize() const { return impl_->cacheSize(); }
bool pylNode::setCacheSize(int32_t v) { return impl_->setCacheSize(v); }
int32_t pylNode::cacheRetain() const { return impl_->cacheRetain(); }
bool pylNode::setCacheRetain(int32_t v) { return impl_->setCacheRetain(v); }
int32_t pylNode::cTime() const { return impl_->cTime(); }
bool pylNode::setCTime(int32_t v) { return impl_->setCTime(v); }
int32_t pylNode::cSize() const { return impl_->cSize(); }
bool pylNode::setCSize(int32_t v) { return impl_->setCSize(v); }
int32_t pylNode::rteTime() const { return impl_->rteTime(); }
bool pylNode::setRteTime(int32_t v) { return impl_->setRteTime(v); }
int32_t pylNode::rteSize() const { return impl_->rteSize(); }
bool pylNode::setRteSize(int32_t v) { return impl_->setRteSize(v); }
int32_t pylNode::briTime() const { return impl_->briTime(); }
bool pylNode::setBriTime(int32_t v) { return impl_->setBriTime(v); }
int32_t pylNode::failureTraceSize() const { return impl_->failureTraceSize(); }
bool pylNode::setFailureTraceSize(int32_t v) { return impl_->setFailureTraceSize(v); }
int32_t pylNode::maxAppl() const { return impl_->maxAppl(); }
bool pylNode::setMaxAppl(int32_t v) { return impl_->setMaxAppl(v); }
int32_t pylNode::transfersz() const { return impl_->transfersz(); }
bool pylNode::setTransfersz(int32_t v) { return impl_->setTransfersz(v); }
int32_t pylNode::checkTime() const { return impl_->checkTime(); }
bool pylNode::setCheckTime(int32_t v) { return impl_->setCheckTime(v); }
int32_t pylNode::lumtDays() const { return impl_->lumtDays(); }
bool pylNode::setLumtDays(int32_t v) { return impl_->setLumtDays(v); }
int32_t pylNode::lumtEntries() const { return impl_->lumtEntries(); }
bool pylNode::setLumtEntries(int32_t v) { return impl_->setLumtEntries(v); }
int32_t pylNode::lumtActive() const { return impl_->lumtActive(); }
bool pylNode::setLumtActive(int32_t v) { return impl_->setLumtActive(v); }
int32_t pylNode::lumtComplete() const { return impl_->lumtComplete(); }
bool pylNode::setLumtComplete(int32_t v) { return impl_->setLumtComplete(v); }
int32_t pylNode::logSize() const { return impl_->logSize(); }
bool pylNode::setLogSize(int32_t v) { return impl_->setLogSize(v); }
int32_t pylNode::logNum() const { return impl_->logNum(); }
bool pylNode::setLogNum(int32_t v) { return impl_->setLogNum(v); }
int32_t pylNode::logging() const { return impl_->logging(); }
bool pylNode::setLogging(int32_t v) { return impl_->setLogging(v); }
int32_t pylNode::tibMaxSize() const { return impl_->tibMaxSize(); }
bool pylNode::setTibMaxSize(int32_t v) { return impl_->setTibMaxSize(v); }
int32_t pylNode::tibMaxTime() const { return impl_->tibMaxTime(); }
bool pylNode::setTibMaxTime(int32_t v) { return impl_->setTibMaxTime(v); }
int32_t pylNode::tibMaxDepth() const { return impl_->tibMaxDepth(); }
bool pylNode::setTibMaxDepth(int32_t v) { return impl_->setTibMaxDepth(v); }
int32_t pylNode::mqPubSub() const { return impl_->mqPubSub(); }
bool pylNode::setMqPubSub(int32_t v) { return impl_->setMqPubSub(v); }
int32_t pylNode::idleTimeout() const { return impl_->idleTimeout(); }
bool pylNode::setIdleTimeout(int32_t v) { return impl_->setIdleTimeout(v); }
int32_t pylNode::logFlags() const { return impl_->logFlags(); }
bool pylNode::setLog(int32_t flags) { return impl_->setLog(flags); }
int32_t pylNode::failureTraceCondFlags() const { return impl_->failureTraceCondFlags(); }
bool pylNode::setFailureTraceCond(int32_t flags) { return impl_->setFailureTraceCond(flags); }
int32_t pylNode::mqOptionsFlags() const { return impl_->mqOptionsFlags(); }
bool pylNode::setMqOptions(int32_t options) { return impl_->setMqOptions(options); }
int32_t pylNode::persist() const { return impl_->persist(); }
bool pylNode::setPersist(int32_t on) { return impl_->setPersist(on); }

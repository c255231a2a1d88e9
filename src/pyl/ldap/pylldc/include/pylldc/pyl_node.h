// pylNode: the public Node entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_typed_entry.h"
#include "pylldc_export.h"

class pylNodeImpl;

class PYLLDC_EXPORT pylNode : public pylTypedEntry {
 public:
  pylNode();
  ~pylNode() override;
  pylNode(const pylNode& other);
  pylNode& operator=(const pylNode& other);

  const char* mqQMgr() const;
  bool setMqQMgr(const char* s);
  const char* mqQModel() const;
  bool setMqQModel(const char* s);
  const char* nodeKey() const;
  bool setNodeKey(const char* s);
  const char* log() const;
  bool setLog(const char* s);
  const char* mqSeriesV5() const;
  bool setMqSeriesV5(const char* s);
  const char* logFileName() const;
  bool setLogFileName(const char* s);
  const char* ems() const;
  bool setEms(const char* s);
  const char* deadLetter() const;
  bool setDeadLetter(const char* s);
  const char* mqOptions() const;
  bool setMqOptions(const char* s);
  const char* nodeProfile() const;
  bool setNodeProfile(const char* s);
  const char* failureTraceDir() const;
  bool setFailureTraceDir(const char* s);
  const char* failureTraceCond() const;
  bool setFailureTraceCond(const char* s);
  const char* location() const;
  bool setLocation(const char* s);
  const char* httpProxy() const;
  bool setHttpProxy(const char* s);
  const char* logPrefix() const;
  bool setLogPrefix(const char* s);
  const char* nlsLocaleDir() const;
  bool setNlsLocaleDir(const char* s);
  int32_t cacheSize() const;
  bool setCacheSize(int32_t v);
  int32_t cacheRetain() const;
  bool setCacheRetain(int32_t v);
  int32_t cTime() const;
  bool setCTime(int32_t v);
  int32_t cSize() const;
  bool setCSize(int32_t v);
  int32_t rteTime() const;
  bool setRteTime(int32_t v);
  int32_t rteSize() const;
  bool setRteSize(int32_t v);
  int32_t briTime() const;
  bool setBriTime(int32_t v);
  int32_t failureTraceSize() const;
  bool setFailureTraceSize(int32_t v);
  int32_t maxAppl() const;
  bool setMaxAppl(int32_t v);
  int32_t transfersz() const;
  bool setTransfersz(int32_t v);
  int32_t checkTime() const;
  bool setCheckTime(int32_t v);
  int32_t lumtDays() const;
  bool setLumtDays(int32_t v);
  int32_t lumtEntries() const;
  bool setLumtEntries(int32_t v);
  int32_t lumtActive() const;
  bool setLumtActive(int32_t v);
  int32_t lumtComplete() const;
  bool setLumtComplete(int32_t v);
  int32_t logSize() const;
  bool setLogSize(int32_t v);
  int32_t logNum() const;
  bool setLogNum(int32_t v);
  int32_t logging() const;
  bool setLogging(int32_t v);
  int32_t tibMaxSize() const;
  bool setTibMaxSize(int32_t v);
  int32_t tibMaxTime() const;
  bool setTibMaxTime(int32_t v);
  int32_t tibMaxDepth() const;
  bool setTibMaxDepth(int32_t v);
  int32_t mqPubSub() const;
  bool setMqPubSub(int32_t v);
  int32_t idleTimeout() const;
  bool setIdleTimeout(int32_t v);
  int32_t logFlags() const;
  bool setLog(int32_t flags);
  int32_t failureTraceCondFlags() const;
  bool setFailureTraceCond(int32_t flags);
  int32_t mqOptionsFlags() const;
  bool setMqOptions(int32_t options);
  int32_t persist() const;
  bool setPersist(int32_t on);

 private:
  pylNodeImpl& impl() const;
};

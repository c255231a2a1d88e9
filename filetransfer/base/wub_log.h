// The connector's transfer log: "<BusinessServiceName>.log" in the suite's
// logs folder ($ORVANE_QUVO_HOME/logs, made owner-only when missing), opened
// for appending and readable by its owner only (an older log that others
// could read is narrowed); one time-stamped line per record, flushed at
// once.
#pragma once

#include <cstdio>
#include <string>

#include "wub_base.h"

class WUB_Log : public virtual WUB_Base {
 public:
  // The log of the business service; registers itself in the process's
  // global parameters when they exist.
  explicit WUB_Log(const char* businessServiceName);
  ~WUB_Log() override;

  // 1 when the object cannot be made, else openLogFile's result; *log
  // receives the object (also when the file did not open).
  static WUB_Status initOnce(const char* businessServiceName, WUB_Log** log);
  // 25 for a name that is not a bare name of at most 127 bytes, a missing
  // suite home, or a file that does not open.
  WUB_Status openLogFile();
  WUB_Status closeLogFile();
  // "mm/dd/yy hh:mm:ss: " with the local time, the record, a newline.
  // Nothing is written while the log is closed; always 0.
  WUB_Status writeLogRecord(const char* format, ...) __attribute__((format(printf, 2, 3)));
  const std::string& path() const { return path_; }

 private:
  std::string name_;
  std::string path_;
  std::FILE* stream_ = nullptr;
};

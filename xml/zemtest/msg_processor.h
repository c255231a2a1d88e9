// One run of zemtest: the sources and sinks the options choose, then one
// operation: the external XML rewrite, the validation of a stored
// definition and map, or the message loop (print, log, check, convert,
// write or put, wait for the response).
#pragma once

#include <memory>
#include <ostream>
#include <sstream>

#include "msg_source.h"
#include "response_table.h"
#include "test_options.h"
#include "zemutil/data_buffer.h"

class ZemFmtCache;

// The sources and sinks of a run. The sink may be the source itself (a
// server answering its requests) and is then not destroyed through the
// sink.
struct ZemMsgIo {
  ZemMsgIo(const ZemTestOptions& options, ZemFmtCache& cache);
  ZemMsgIo(const ZemMsgIo&) = delete;
  ZemMsgIo& operator=(const ZemMsgIo&) = delete;
  ~ZemMsgIo();

  std::unique_ptr<ZemMsgSource> source;
  std::unique_ptr<ZemMsgSource> responseSource;  // may also be the sink
  std::unique_ptr<ZemMsgSource> responseInputSource;
  ZemMsgSink* sink = nullptr;
  std::unique_ptr<ZemMsgSink> ownSink;
  std::unique_ptr<ZemMsgSink> logSink;

  // The run succeeded: the file writers write their files.
  void finish();
};

class ZemMsgProcessor {
 public:
  explicit ZemMsgProcessor(const ZemTestOptions& options);
  ZemMsgProcessor(const ZemMsgProcessor&) = delete;
  ZemMsgProcessor& operator=(const ZemMsgProcessor&) = delete;
  ~ZemMsgProcessor();

  // The run's one operation; returns the exit code.
  int run();

  // Converts the message in place; false when no map applies.
  bool convert(PYLMSG_3& message);

 private:
  void loop();
  // One message read from the source: printed, logged, checked, converted,
  // written; false when the source has no more.
  bool step(ZemMsgIo& io);
  // Successes of the requested validations.
  int validateDefinition();
  int validateMap();
  void externalXml();
  void progress(const char* text) const;
  // One message printed: readable on standard output, or with a debug
  // stream the dump, the parser's notes and the result there.
  void print(const PYLMSG_3& message, std::ostream* debug);
  // The progress heading, then the readable print.
  void show(const PYLMSG_3& message, const char* heading);
  void log(PYLMSG_3& message, const char* text);

  const ZemTestOptions& options_;
  std::unique_ptr<ZemMsgIo> io_;
  ZemDataBuffer converted_;
  std::ostringstream debugText_;  // for -d FILE, written when the run succeeded
  std::ostream* debug_ = nullptr;
  ZemResponseTable responses_;
};

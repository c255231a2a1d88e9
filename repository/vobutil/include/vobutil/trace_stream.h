// Trace streams of the repository and XML families, over the trace service
// of saq. A traced function has a static trace block (RAS1_EPB) and checks
// its level; each trace statement takes a stream from a VobTraceStream with
// getOs, writes, and ends with std::flush. Text is delivered in pieces of at
// most 72 characters; the pieces after the first begin "+ ".
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "saq/ras1.h"
#include "vobutil_export.h"

using RAS1_EPB = RAS1_FunctionBlock;

// Level bits a traced function tests.
inline constexpr uint32_t VOB_TRACE_DETAIL = 0x01;
inline constexpr uint32_t VOB_TRACE_STATE = 0x10;
inline constexpr uint32_t VOB_TRACE_FLOW = 0x40;
inline constexpr uint32_t VOB_TRACE_ERROR = 0x80;

class VobTraceBuff;

// The character stream of a trace statement. A null character text is
// written as "NULL".
class VOBUTIL_EXPORT vobtraceos : public std::ostream {
 public:
  explicit vobtraceos(std::streambuf* buffer);
  template <typename T>
  vobtraceos& operator<<(const T& value) {
    static_cast<std::ostream&>(*this) << value;
    return *this;
  }
  vobtraceos& operator<<(const char* text);
  vobtraceos& operator<<(char* text) { return *this << static_cast<const char*>(text); }
  vobtraceos& operator<<(std::ostream& (*manipulator)(std::ostream&));
};

class VOBUTIL_EXPORT VobTraceStream {
 public:
  using LineCallback = void (*)(const char* text, bool continued);
  using DumpCallback = void (*)(const void* data, unsigned size, const char* text, bool continued);

  VobTraceStream();
  ~VobTraceStream();  // unflushed text is dropped
  VobTraceStream(const VobTraceStream&) = delete;
  VobTraceStream& operator=(const VobTraceStream&) = delete;

  // Each getOs starts a statement and drops text not yet flushed.
  vobtraceos& getOs(std::string& target);
  vobtraceos& getOs(RAS1_EPB* block, int line);
  vobtraceos& getOs(RAS1_EPB* block, int line, const void* data, unsigned size);
  vobtraceos& getOs(LineCallback line);
  vobtraceos& getOs(DumpCallback dump, LineCallback line, const void* data, unsigned size);

 private:
  VobTraceBuff& getBuff();
  vobtraceos& getOs();

  std::unique_ptr<VobTraceBuff> buff_;
  std::unique_ptr<vobtraceos> os_;
};

// The text, or "{NULL}" for null.
VOBUTIL_EXPORT const char* vobTraceStr(const char* text);
// The UTF-16 text in the process code page ("" when it does not convert),
// or "{NULL}" for null.
VOBUTIL_EXPORT std::string vobTraceStr(const char16_t* text);

// The level check and the entry and exit events of one traced function:
// built at the function's start, it reports entry when the flow bit is on
// and exit when it goes out of scope.
// Built and dropped inline, with the stream made at the first statement:
// traced functions sit on every conversion's road, nearly always untraced.
class VOBUTIL_EXPORT VobFunctionTrace {
 public:
  VobFunctionTrace(RAS1_EPB& block, int line)
      : block_(block),
        line_(line),
        level_(RAS1_BlockLevel(block)),
        entryTraced_((level_ & VOB_TRACE_FLOW) != 0) {
    if (entryTraced_) traceEntry();
  }
  ~VobFunctionTrace() {
    if (entryTraced_) traceExit();
  }
  VobFunctionTrace(const VobFunctionTrace&) = delete;
  VobFunctionTrace& operator=(const VobFunctionTrace&) = delete;

  bool on(uint32_t levelBit) const { return (level_ & levelBit) != 0; }
  bool entryTraced() const { return entryTraced_; }
  // A statement of this function at the given line.
  vobtraceos& os(int line) { return stream().getOs(&block_, line); }
  vobtraceos& dump(int line, const void* data, unsigned size) {
    return stream().getOs(&block_, line, data, size);
  }

 private:
  void traceEntry();
  void traceExit();
  VobTraceStream& stream();

  RAS1_EPB& block_;
  int line_;
  uint32_t level_;
  bool entryTraced_;
  std::unique_ptr<VobTraceStream> stream_;
};

// Declares the trace block of the enclosing function and its tracer `trc`,
// which writes "Args - " (with whatever follows the macro's stream
// expression) when the entry was traced. Use: VOB_TRACE_ENTRY(<< "x(" << x << ") ");
#define VOB_TRACE_ENTRY(args)                 \
  RAS1_DEFINE_FUNCTION(RAS1__EPB_);           \
  VobFunctionTrace trc(RAS1__EPB_, __LINE__); \
  if (trc.entryTraced()) trc.os(__LINE__) << "Args - " args << std::flush

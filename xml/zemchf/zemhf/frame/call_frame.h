// The frame every exported function runs in: its trace block (entry, the
// "Args - " line, exit with the result), the clearing of the thread's last
// error, and the catch of everything thrown: an error object becomes the
// last error, std::bad_alloc the out-of-memory error, anything else the
// internal error 21020. Nothing leaves an exported function by exception.
//
//   int zemX(...) {
//     ZEMHF_FRAME;
//     return frame.run([&] {
//       ZEMHF_ARGS(<< "message(" << message << ") ");
//       ...checks and work, raising on failure...
//     });
//   }
//
// A body that returns bool ends with 0 and leaves the last error alone
// when it returns false (a failure some other call already reported).
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "records/record_sizes.h"
#include "saq/ras1.h"
#include "vobutil/error.h"
#include "vobutil/trace_stream.h"
#include "zemhf/zem_hf_error.h"

namespace zemhf {

// Level bits of the unit.
inline constexpr uint32_t TRACE_FLOW = 0x40;
inline constexpr uint32_t TRACE_INPUT = 0x08;
inline constexpr uint32_t TRACE_OUTPUT = 0x04;
inline constexpr uint32_t TRACE_DETAIL = 0x01;

// Stores 21020 for an exception that is no error object.
void setUnknownError(const char* function) noexcept;

class CallFrame {
 public:
  CallFrame(RAS1_FunctionBlock& block, int line, const char* function);
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;

  bool on(uint32_t bits) const { return (level_ & bits) != 0; }
  vobtraceos& os(int line) { return stream_.getOs(&block_, line); }

  template <typename Body>
  int run(Body&& body) noexcept {
    int result = 0;
    try {
      zemHfResetError();
      if constexpr (std::is_void_v<decltype(body())>) {
        body();
        result = 1;
      } else {
        result = body() ? 1 : 0;
      }
    } catch (const VobError& error) {
      zemHfSetError(error);
    } catch (const std::bad_alloc&) {
      zemHfSetBadAllocError();
    } catch (...) {
      setUnknownError(function_);
    }
    exit(result);
    return result;
  }

  // Raw dumps of a caller's record, as many bytes as its version has: an
  // argument (input level) or a result (output level).
  template <typename Record>
  void dumpIn(const char* label, const Record* record) {
    if (record && on(TRACE_INPUT)) RAS1_Dump(&block_, line_, record, recordSize(*record), label);
  }
  template <typename Record>
  void dumpOut(const char* label, const Record* record) {
    if (record && on(TRACE_OUTPUT)) RAS1_Dump(&block_, line_, record, recordSize(*record), label);
  }

  // The exit event with the result (run raises it itself).
  void exit(int result) noexcept;

 private:
  RAS1_FunctionBlock& block_;
  int line_;
  const char* function_;
  uint32_t level_;
  VobTraceStream stream_;
};

// A name argument as zemFillObjName copies it; null stays null.
class ObjName {
 public:
  explicit ObjName(const char* source) { given_ = zemFillObjName(text_, source); }
  const char* get() const { return given_ ? text_ : nullptr; }

 private:
  char text_[257];
  bool given_;
};

}  // namespace zemhf

#define ZEMHF_FRAME                 \
  RAS1_DEFINE_FUNCTION(RAS1__EPB_); \
  ::zemhf::CallFrame frame(RAS1__EPB_, __LINE__, __func__)

// The "Args - " line, when the flow level is on.
#define ZEMHF_ARGS(args) \
  if (frame.on(::zemhf::TRACE_FLOW)) frame.os(__LINE__) << "Args - " args << std::flush

// The frame every exported function runs in: its trace block (entry, the
// "Args - " line, exit with the result), the clearing of the thread's last
// error, and the catch of everything thrown: an error object becomes the
// last error, std::bad_alloc the out-of-memory error, anything else the
// internal error 21020. Nothing leaves an exported function by exception.
//
//   int zemX(...) {
//     ZEMHF_FRAME;
//     return frame.run([&] {
//       frame.args().value("message", message).text("fieldName", name.get()).record("opt", opt);
//       ...checks and work, raising on failure...
//       frame.results().value("*value", *value);
//     });
//   }
//
// Arguments (input level) and results (output level) are one trace record
// each: a text as label=text ("NULL" for none), a value or address as
// label(value) followed by a blank, a record or bytes as a raw dump headed
// by the label.
//
// A body that returns bool ends with 0 and leaves the last error alone
// when it returns false (a failure some other call already reported).
#pragma once

#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>

#include "records/record_sizes.h"
#include "saq/ras1.h"
#include "vobutil/error.h"
#include "vobutil/trace_stream.h"
#include "zemhf/zem_hf_error.h"
#include "zemphf/zem_access.h"

namespace zemhf {

// Level bits of the unit.
inline constexpr uint32_t TRACE_FLOW = 0x40;
inline constexpr uint32_t TRACE_INPUT = 0x08;
inline constexpr uint32_t TRACE_OUTPUT = 0x04;
inline constexpr uint32_t TRACE_DETAIL = 0x01;

// Stores 21020 for an exception that is no error object.
void setUnknownError(const char* function) noexcept;

class CallFrame;

// The argument or result records of one call, written only when the
// frame's level has the bit.
class TraceRecords {
 public:
  TraceRecords(CallFrame& frame, uint32_t level);

  template <typename T>
  TraceRecords& value(const char* label, const T& value) {
    if (on_) {
      vobtraceos& os = stream();
      os << label << '(';
      if constexpr (std::is_pointer_v<T>)
        os << static_cast<const void*>(value);
      else
        os << value;
      os << ") " << std::flush;
    }
    return *this;
  }
  // As value, with the mask in its place when it is a secret.
  template <typename T>
  TraceRecords& value(const char* label, const T& shown, bool secret) {
    if (secret) return value(label, std::string_view(ZemFieldAccess::SECRET_MASK));
    return value(label, shown);
  }
  TraceRecords& text(const char* label, const char* text);
  TraceRecords& text(const char* label, const char16_t* text);
  template <typename Record>
  TraceRecords& record(const char* label, const Record* record) {
    if (record) bytes(label, record, recordSize(*record));
    return *this;
  }
  TraceRecords& bytes(const char* label, const void* data, size_t length);

 private:
  vobtraceos& stream();

  CallFrame& frame_;
  bool on_;
};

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

  // The argument records (input level) and result records (output level).
  TraceRecords args() { return TraceRecords(*this, TRACE_INPUT); }
  TraceRecords results() { return TraceRecords(*this, TRACE_OUTPUT); }

  // The exit event with the result (run raises it itself).
  void exit(int result) noexcept;

 private:
  friend class TraceRecords;

  RAS1_FunctionBlock& block_;
  int line_;
  const char* function_;
  uint32_t level_;
  VobTraceStream stream_;
};

// The argument records most value functions share: the handle under its
// label, the name, the value (or its address) and the option record.
template <typename Value>
void traceValueArgs(CallFrame& frame, const char* handleLabel, ZEMHANDLE handle, const char* name,
                    const Value& value, const ZEMFLDOPT* opt, bool secret = false) {
  frame.args()
      .value(handleLabel, handle)
      .text("fieldName", name)
      .value("value", value, secret)
      .record("opt", opt);
}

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

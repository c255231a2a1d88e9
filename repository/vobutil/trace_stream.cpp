// Trace streams: text cut into pieces of at most 72 characters, delivered
// to a trace block, a dump, callbacks or a string.
#include "vobutil/trace_stream.h"

#include <cstring>

// Gathers characters in chars_ and passes them on as terminated pieces: overflow() sends a full
// piece, sync() the final one, and deliver() chooses the destination by sink_. The getOs()
// overloads fill in the destination fields and then call start(), which has to happen before each
// new message.
class VobTraceBuff : public std::streambuf {
 public:
  enum class Sink { NONE, STRING, PRINTF, DUMP, CALLBACK, TWO_CALLBACK };
  // One less than the piece size: the 72nd character arrives as the argument of overflow() and is
  // stored just behind the put area. With the terminator that makes 73, the size of chars_.
  static constexpr int kPutArea = 71;

  // Keeps only the pointer. The data is read at the flush, so it must stay valid until then.
  void setDumpBlock(const void* data, unsigned size) {
    dumpData_ = data;
    dumpSize_ = size;
  }

  // Resetting the put area discards whatever an earlier message left unflushed.
  void start(Sink sink) {
    sink_ = sink;
    firstPiece_ = true;
    setp(chars_, chars_ + kPutArea);
  }

  Sink sink_ = Sink::NONE;
  int line_ = 0;
  const void* dumpData_ = nullptr;
  unsigned dumpSize_ = 0;
  VobTraceStream::DumpCallback dumpCallback_ = nullptr;
  RAS1_EPB* block_ = nullptr;
  VobTraceStream::LineCallback lineCallback_ = nullptr;
  // Not owned: the string must live as long as text is written to it.
  std::string* target_ = nullptr;

 protected:
  int_type overflow(int_type c) override {
    // A call with eof brings no character to store. Returning 0, which differs from eof, reports
    // success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
    char* end = pptr();
    *end++ = traits_type::to_char_type(c);
    *end = '\0';
    deliver(chars_, false);
    setp(chars_, chars_ + kPutArea);
    return c;
  }

  int sync() override {
    const auto used = static_cast<size_t>(pptr() - pbase());
    if (used) {
      chars_[used] = '\0';
      deliver(chars_, true);
    } else {
      // The final call is needed even without text, because it alone triggers a dump or the dump
      // callback. The other sinks ignore the null text.
      deliver(nullptr, true);
    }
    setp(chars_, chars_ + kPutArea);
    return 0;
  }

 private:
  void deliver(const char* text, bool final) {
    const bool continued = !firstPiece_;
    firstPiece_ = false;
    switch (sink_) {
      case Sink::STRING:
        if (text && target_) target_->append(text);
        break;
      case Sink::PRINTF:
        printLine(text, continued);
        break;
      case Sink::DUMP:
        if (!final) {
          printLine(text, continued);
          break;
        }
        // The last piece becomes the title. With 100 characters, 72 are printed as a line and the
        // dump is headed by "+ " and the other 28.
        if (dumpData_) {
          const std::string title = std::string(continued ? "+ " : "") + (text ? text : "");
          RAS1_Dump(block_, line_, dumpData_, dumpSize_, title.c_str());
        } else {
          RAS1_Printf(block_, line_,
                      continued ? " + %s - ptr(NULL), size(%d)" : "%s - ptr(NULL), size(%d)",
                      text ? text : "", static_cast<int>(dumpSize_));
        }
        // The data is dumped once; text written after this flush without a new getOs() is printed
        // as plain lines.
        sink_ = Sink::PRINTF;
        break;
      case Sink::CALLBACK:
        if (text && lineCallback_) lineCallback_(text, continued);
        break;
      case Sink::TWO_CALLBACK:
        if (!final) {
          if (lineCallback_) lineCallback_(text, continued);
          break;
        }
        if (dumpCallback_) dumpCallback_(dumpData_, dumpSize_, text ? text : "", continued);
        // Later pieces go to the line callback alone, so the dump callback runs once per getOs().
        sink_ = Sink::CALLBACK;
        break;
      case Sink::NONE:
        break;
    }
  }

  void printLine(const char* text, bool continued) {
    // The text is an argument and not the format, so percent signs in it print as they are.
    if (text) RAS1_Printf(block_, line_, continued ? "+ %s" : "%s", text);
  }

  bool firstPiece_ = false;
  char chars_[kPutArea + 2] = {};
};

vobtraceos::vobtraceos(std::streambuf* buffer) : std::ostream(buffer) {
  fill(' ');
  setf(std::ios::dec, std::ios::basefield);
}

vobtraceos& vobtraceos::operator<<(const char* text) {
  // The standard operator must not be given a null pointer. The cast selects that operator;
  // without it this function would call itself.
  static_cast<std::ostream&>(*this) << (text ? text : "NULL");
  return *this;
}

// Returning the derived type keeps the chain here, so a null text after a manipulator is still
// handled.
vobtraceos& vobtraceos::operator<<(std::ostream& (*manipulator)(std::ostream&)) {
  manipulator(*this);
  return *this;
}

VobTraceStream::VobTraceStream() = default;

VobTraceStream::~VobTraceStream() {
  os_.reset();  // the stream first, then the buffer under it
  buff_.reset();
}

VobTraceBuff& VobTraceStream::getBuff() {
  if (!buff_) buff_ = std::make_unique<VobTraceBuff>();
  return *buff_;
}

// Expects the calling overload to have created buff_, since the stream is bound to it on first use
// and then kept. clear() removes an error state left by an earlier message. One stream and one
// buffer serve all destinations, so only one message can be under way at a time.
vobtraceos& VobTraceStream::getOs() {
  if (!os_) os_ = std::make_unique<vobtraceos>(buff_.get());
  os_->clear(buff_ ? std::ios::goodbit : std::ios::badbit);
  return *os_;
}

// Text is appended to target; what it already holds stays.
vobtraceos& VobTraceStream::getOs(std::string& target) {
  VobTraceBuff& buff = getBuff();
  buff.target_ = &target;
  buff.start(VobTraceBuff::Sink::STRING);
  return getOs();
}

vobtraceos& VobTraceStream::getOs(RAS1_EPB* block, int line) {
  VobTraceBuff& buff = getBuff();
  buff.block_ = block;
  buff.line_ = line;
  buff.start(VobTraceBuff::Sink::PRINTF);
  return getOs();
}

// The text written up to the flush serves as the title of the dump.
vobtraceos& VobTraceStream::getOs(RAS1_EPB* block, int line, const void* data, unsigned size) {
  VobTraceBuff& buff = getBuff();
  buff.block_ = block;
  buff.line_ = line;
  buff.setDumpBlock(data, size);
  buff.start(VobTraceBuff::Sink::DUMP);
  return getOs();
}

vobtraceos& VobTraceStream::getOs(LineCallback line) {
  VobTraceBuff& buff = getBuff();
  buff.lineCallback_ = line;
  buff.start(VobTraceBuff::Sink::CALLBACK);
  return getOs();
}

vobtraceos& VobTraceStream::getOs(DumpCallback dump, LineCallback line, const void* data,
                                  unsigned size) {
  VobTraceBuff& buff = getBuff();
  buff.dumpCallback_ = dump;
  buff.lineCallback_ = line;
  buff.setDumpBlock(data, size);
  buff.start(VobTraceBuff::Sink::TWO_CALLBACK);
  return getOs();
}

const char* vobTraceStr(const char* text) { return text ? text : "{NULL}"; }

void VobFunctionTrace::traceEntry() { RAS1_Event(&block_, line_, RAS1_EVENT_ENTRY); }

void VobFunctionTrace::traceExit() { RAS1_Event(&block_, line_, RAS1_EVENT_EXIT); }

// Created on first use and then reused for later messages of the same function trace.
VobTraceStream& VobFunctionTrace::stream() {
  if (!stream_) stream_ = std::make_unique<VobTraceStream>();
  return *stream_;
}

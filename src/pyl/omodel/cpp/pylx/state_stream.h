// The stream that writes and reads the DISPID 99 state arrays: element 0 is
// the version (VT_UI4), the class's content follows. A content function is
// written once over a stream and a plain record of the fields; the counter
// sizes the array, the writer fills it and the reader fills the record,
// which is applied to the object only when the whole read succeeded. A copy
// between two objects of this process records the elements as values (what
// a reader would take from them) and replays them to the reader, without an
// array.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "com/variant.h"

namespace pylx {

// Texts and byte vectors of a state are bounded: a longer text is cut, a
// longer vector refused.
inline constexpr size_t kMaxStateBytes = size_t{1} << 30;

// One recorded element: its VARIANT type and what a reader takes from it.
struct StateValue {
  VARTYPE type = VT_EMPTY;
  uint64_t number = 0;
  bool textReads = true;  // false: the text element would fail its reader
  std::string text;
  std::vector<uint8_t> bytes;
};

class StateStream {
 public:
  enum class Mode { kCount, kWrite, kRead, kRecord, kReplay };

  // Counting: elements null. Writing: count elements to fill. Reading: the
  // elements of the array.
  StateStream(Mode mode, VARIANT* elements, size_t count, uint32_t version)
      : mode_(mode), elements_(elements), count_(count), version_(version) {}
  // Recording into values, or replaying them.
  StateStream(Mode mode, std::vector<StateValue>& values, uint32_t version)
      : mode_(mode),
        elements_(nullptr),
        count_(values.size()),
        version_(version),
        values_(&values) {}

  bool storing() const { return mode_ != Mode::kRead && mode_ != Mode::kReplay; }
  uint32_t version() const { return version_; }
  // Whether the full form is being written or read (versions 0 and 1).
  bool full() const { return version_ != 2; }
  HRESULT status() const { return status_; }
  size_t used() const { return next_; }

  void ui4(uint32_t& value);
  void integer(int32_t& value);
  void boolean(bool& value);
  // At most maxBytes bytes of UTF-8, cut on a character boundary.
  void text(std::string& value, size_t maxBytes);
  void bytes(std::vector<uint8_t>& value);
  // An opaque word of pointer size: VT_UI4 when it fits, VT_UI8 otherwise.
  void word(uint64_t& value);

 private:
  // The next element, or null (status set when missing is an error).
  VARIANT* next();
  // Recording: a new value of type. Replaying: the next value or null.
  StateValue* record(VARTYPE type);
  StateValue* replayed();
  void fail() {
    if (status_ == S_OK) status_ = E_INVALIDARG;
  }

  Mode mode_;
  VARIANT* elements_;
  size_t count_;
  size_t next_ = 0;
  uint32_t version_;
  HRESULT status_ = S_OK;
  std::vector<StateValue>* values_ = nullptr;
};

// Writes a state of the given version: content(stream) is run to count and
// then to write. E_OUTOFMEMORY when the array cannot be made.
template <class Content>
HRESULT writeState(uint32_t version, VARIANT& out, Content&& content);

// Reads a state: E_INVALIDARG for anything but a one-dimensional vector of
// VARIANTs, for a version element that is not VT_UI4 or above 2, and for
// content that does not fit; the version read is passed to content.
template <class Content>
HRESULT readState(const VARIANT& in, Content&& content);

// Copies a state of the given version from one object to another: write
// runs the source's content to record, read the target's to replay, as if
// the state had gone through an array. Recording moves the texts and byte
// vectors out of the fields write visits (a record made for the copy), and
// replaying moves them on.
inline constexpr size_t kCopiedElements = 64;
template <class Write, class Read>
HRESULT copyState(uint32_t version, Write&& write, Read&& read);

HRESULT makeStateArray(size_t count, VARIANT& out, VARIANT*& elements);
void finishStateArray(VARIANT& out);
void dropStateArray(VARIANT& out);
HRESULT openStateArray(const VARIANT& in, const VARIANT*& elements, size_t& count);
void closeStateArray(const VARIANT& in);

template <class Content>
HRESULT writeState(uint32_t version, VARIANT& out, Content&& content) {
  VariantClear(&out);
  StateStream counter(StateStream::Mode::kCount, nullptr, 0, version);
  uint32_t v = version;
  counter.ui4(v);
  content(counter);
  VARIANT* elements = nullptr;
  HRESULT hr = makeStateArray(counter.used(), out, elements);
  if (FAILED(hr)) return hr;
  StateStream writer(StateStream::Mode::kWrite, elements, counter.used(), version);
  writer.ui4(v);
  content(writer);
  finishStateArray(out);
  if (FAILED(writer.status())) {
    dropStateArray(out);
    return writer.status();
  }
  return S_OK;
}

template <class Content>
HRESULT readState(const VARIANT& in, Content&& content) {
  const VARIANT* elements = nullptr;
  size_t count = 0;
  HRESULT hr = openStateArray(in, elements, count);
  if (FAILED(hr)) return hr;
  StateStream reader(StateStream::Mode::kRead, const_cast<VARIANT*>(elements), count, 0);
  uint32_t version = 0;
  reader.ui4(version);
  // An empty array has no version (and its data may be null).
  if (count == 0 || (SUCCEEDED(reader.status()) && version > 2)) {
    closeStateArray(in);
    return E_INVALIDARG;
  }
  StateStream body(StateStream::Mode::kRead, const_cast<VARIANT*>(elements) + 1, count - 1,
                   version);
  if (SUCCEEDED(reader.status())) content(body);
  closeStateArray(in);
  if (FAILED(reader.status())) return reader.status();
  return body.status();
}

template <class Write, class Read>
HRESULT copyState(uint32_t version, Write&& write, Read&& read) {
  std::vector<StateValue> values;
  values.reserve(kCopiedElements);
  StateStream recorder(StateStream::Mode::kRecord, values, version);
  write(recorder);
  if (FAILED(recorder.status())) return recorder.status();
  StateStream replayer(StateStream::Mode::kReplay, values, version);
  read(replayer);
  // What a failed read left behind may hold a security definition's bytes.
  for (StateValue& value : values) std::fill(value.bytes.begin(), value.bytes.end(), 0);
  return replayer.status();
}

}  // namespace pylx

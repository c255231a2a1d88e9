// The handle API's records filled from arbitrary bytes: each input is a
// run of steps, each step one function called with records whose words
// come from the input. Addresses inside records point only at storage the
// harness owns, with lengths that fit it (the caller's side of the
// contract). Every call must return 0 or 1 and leave a last error exactly
// when it returns 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zemhf/zemhf.h"

namespace {

// Hands out the fuzz bytes through one cursor that only moves forward, so the order of the calls
// decides what each byte means. Reads past the end give zeros instead of failing, so a step may
// start on the last byte and still finish.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  // Little-endian, and short at the end of the input: with only the bytes 34 12 left the result is
  // 0x1234.
  uint32_t word() {
    uint32_t value = 0;
    for (int i = 0; i < 4 && at_ < size_; ++i)
      value |= static_cast<uint32_t>(data_[at_++]) << (8 * i);
    return value;
  }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // A record: its signature chosen from the right one or a word, then the
  // rest of its bytes.
  template <typename Record>
  Record record(uint32_t signature) {
    // The record must be plain data of at least eight bytes, led by two 32-bit words. Address
    // members hold raw input bytes at this point, so fixAddresses or the caller has to replace
    // them before the record reaches the library.
    Record r;
    std::memset(&r, 0, sizeof r);
    for (size_t i = 0; i < sizeof r && at_ < size_; ++i)
      reinterpret_cast<uint8_t*>(&r)[i] = data_[at_++];
    uint32_t head[2];
    std::memcpy(head, &r, sizeof head);
    // Three of four values of the low two bits take the right signature. The rest keep the input's
    // word, which includes the zero of a record read after the input has run out.
    if ((head[0] & 3) != 0) head[0] = signature;  // mostly the right signature
    // Cuts the second word to 0..7, so that small values turn up often.
    head[1] &= 7;
    std::memcpy(&r, head, sizeof head);
    return r;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Harness-owned texts: NUL-terminated, so that -1 lengths stay inside.
constexpr const char* kTexts[] = {"", "b", "r", "p:local", "urn:x", "12", "2004-02-29", "P1D"};
constexpr size_t kTextCount = sizeof kTexts / sizeof kTexts[0];

// Bit 0x80 gives a null pointer, otherwise the word wraps over the table: 0x0B is 11, and 11 % 8
// picks "p:local".
const char* text(uint32_t word) { return word & 0x80 ? nullptr : kTexts[word % kTextCount]; }

// A length that the harness's text can satisfy.
int32_t length(uint32_t word, const char* t) {
  // The low two bits choose the kind: 3 gives an invalid length of -2 to -4 (7 gives -3), 2 gives
  // -1, and 0 or 1 give a length from 0 to the text's own, or 0 for a null text.
  const int32_t choice = static_cast<int32_t>(word % 4);
  if (choice == 3) return -2 - static_cast<int32_t>(word % 3);
  if (choice == 2 || !t) return choice == 2 ? -1 : 0;
  return static_cast<int32_t>(word % (std::strlen(t) + 1));
}

void fixAddresses(ZEMMSGOPT& opt) {
  opt.NsUri = text(opt.Options);
  opt.NsUriLen = length(static_cast<uint32_t>(opt.NsUriLen), opt.NsUri);
}

// Each length word picks both the text and its length, so the pointer must be set before the
// length is overwritten. A NsUriLen of 4 picks "urn:x" and stays 4, which passes "urn:".
void fixAddresses(ZEMQNAME& q) {
  q.NsUri = text(static_cast<uint32_t>(q.NsUriLen));
  q.NsUriLen = length(static_cast<uint32_t>(q.NsUriLen), q.NsUri);
  q.NsPrefix = text(static_cast<uint32_t>(q.NsPrefixLen));
  q.NsPrefixLen = length(static_cast<uint32_t>(q.NsPrefixLen), q.NsPrefix);
  q.LocalPart = text(static_cast<uint32_t>(q.LocalPartLen));
  q.LocalPartLen = length(static_cast<uint32_t>(q.LocalPartLen), q.LocalPart);
  q.Name = text(static_cast<uint32_t>(q.NameLen));
  q.NameLen = length(static_cast<uint32_t>(q.NameLen), q.Name);
}

// Backing arrays for one array call. The record only points into them, so this object must outlive
// the call.
struct ArrayStorage {
  static constexpr uint32_t kMax = 4;
  int64_t numbers[kMax] = {};
  const char* texts[kMax] = {};
  uint32_t lengths[kMax] = {};
  int32_t empty[kMax] = {};
  ZEMDATE dates[kMax] = {};
  ZEMQNAME names[kMax] = {};
  ZEMDURATION durations[kMax] = {};
};

// Points the run at the storage. Bits of pick choose true lengths (1), -1 lengths (2), no values
// (4), no length array (8) and no empty flags (16).
void fixAddresses(ZEMARRAYVALUE& run, ArrayStorage& storage, Input& in) {
  // Keeps the count within the arrays, 0 to 4: a Counter of 9 becomes 4.
  run.Counter %= ArrayStorage::kMax + 1;
  const uint32_t pick = in.byte();
  // Fills all four slots whatever the Counter is, so the bytes used here do not depend on it.
  for (uint32_t k = 0; k < ArrayStorage::kMax; ++k) {
    storage.texts[k] = text(in.byte());
    storage.lengths[k] = storage.texts[k] && (pick & 1)
                             ? static_cast<uint32_t>(std::strlen(storage.texts[k]))
                             : (pick & 2 ? 0xFFFFFFFFu : 0);
    // -1 reads a text up to its NUL; a byte block's count is its size.
    if ((!storage.texts[k] || run.ValueType == ZEMARRAYVALUE_TYPE_BINARY) &&
        storage.lengths[k] == 0xFFFFFFFFu)
      storage.lengths[k] = 0;
    storage.empty[k] = in.byte() & 1;
    storage.dates[k] = in.record<ZEMDATE>(ZEMDATE_SIGNATURE);
    storage.names[k] = in.record<ZEMQNAME>(ZEMQNAME_SIGNATURE);
    fixAddresses(storage.names[k]);
    storage.durations[k] = in.record<ZEMDURATION>(ZEMDURATION_SIGNATURE);
  }
  // The element type decides which array the address may name, since the library reads or writes
  // elements of that type there.
  switch (run.ValueType) {
    case ZEMARRAYVALUE_TYPE_STRING:
    case ZEMARRAYVALUE_TYPE_BINARY:
      run.Value.StringValue = pick & 4 ? nullptr : storage.texts;
      break;
    case ZEMARRAYVALUE_TYPE_USTRING:
      run.Value.Any = nullptr;  // no UTF-16 texts here
      break;
    case ZEMARRAYVALUE_TYPE_DATE:
      run.Value.DateValue = storage.dates;
      break;
    case ZEMARRAYVALUE_TYPE_QNAME:
      run.Value.QNameValue = storage.names;
      break;
    case ZEMARRAYVALUE_TYPE_DURATION:
      run.Value.DurationValue = storage.durations;
      break;
    default:
      // Also taken for type values that match no case; each slot is eight bytes wide.
      run.Value.Any = pick & 4 ? nullptr : storage.numbers;
      break;
  }
  run.ValueLength = pick & 8 ? nullptr : storage.lengths;
  run.IsEmpty = pick & 16 ? nullptr : storage.empty;
}

// The record is zeroed first, so a code the library does not fill in reads as 0. Signatures and
// versions are set before the call, in the nested records too.
uint32_t lastCode() {
  ZEMERROR error;
  std::memset(&error, 0, sizeof error);
  error.Signature = ZEMERROR_SIGNATURE;
  error.Version = 2;
  error.Error.Signature = error.Secondary.Signature = ZEMERRORINFO_SIGNATURE;
  error.Error.Version = error.Secondary.Version = 2;
  zemGetLastError(&error);
  return error.Error.ReturnCode;
}

// Runs one call and returns its result, or -1 when there is none to check. Name and field options
// are read before the switch, even for functions that ignore them. Setters work on the shared
// message, so later steps see their changes.
int step(Input& in, ZEMHANDLE message) {
  const uint8_t function = in.byte();
  const char* name = text(in.byte());
  ZEMFLDOPT fieldOpt = in.record<ZEMFLDOPT>(ZEMFLDOPT_SIGNATURE);
  const ZEMFLDOPT* opt = in.byte() & 1 ? &fieldOpt : nullptr;
  switch (function % 12) {
    case 0: {
      ZEMMSGOPT msgOpt = in.record<ZEMMSGOPT>(ZEMMSGOPT_SIGNATURE);
      fixAddresses(msgOpt);
      ZEMHANDLE parsed = nullptr;
      const char* xml = "<a><b>1</b></a>";
      const int result = zemParseMessage(nullptr, xml, static_cast<int32_t>(std::strlen(xml)),
                                         &msgOpt, nullptr, &parsed);
      // Clean-up like this runs before the caller looks at the last error, so after a successful
      // call it must leave no error either.
      if (parsed) zemCloseHandle(&parsed, nullptr, nullptr);
      return result;
    }
    case 1: {
      const ZEMEXTOPT ext = in.record<ZEMEXTOPT>(ZEMEXTOPT_SIGNATURE);
      ZEMBUFFER buffer = in.record<ZEMBUFFER>(ZEMBUFFER_SIGNATURE);
      static char storage[64];
      buffer.Buffer = in.byte() & 1 ? storage : nullptr;
      // With storage the length is 0 to 64, its full size; without it, 0 or 1.
      buffer.BufferLength =
          buffer.Buffer ? buffer.BufferLength % (sizeof storage + 1) : buffer.BufferLength % 2;
      buffer.Owner %= 3;
      // The harness's static array must not be marked as the library's, because the block after
      // the call would then free it.
      if (buffer.Owner == ZEMBUFFER_OWNER_LIBRARY && buffer.Buffer)
        buffer.Owner = ZEMBUFFER_OWNER_USER;
      const int result = zemExtractMessageData(message, &ext, &buffer, nullptr);
      if (result && buffer.Owner == ZEMBUFFER_OWNER_LIBRARY)
        zemFreeBuffer(&buffer, nullptr, nullptr);
      return result;
    }
    case 2: {
      ZEMINITOPT init = in.record<ZEMINITOPT>(ZEMINITOPT_SIGNATURE);
      const int result = zemInitialize(&init, nullptr);
      // Only a successful initialization is paired with a terminate.
      if (result) zemTerminate(nullptr, nullptr);
      return result;
    }
    case 3: {
      int32_t value = 0;
      return zemGetLong(message, name, &value, opt, nullptr);
    }
    case 4: {
      ZEMDATE date = in.record<ZEMDATE>(ZEMDATE_SIGNATURE);
      return in.byte() & 1 ? zemSetDate(message, name, &date, opt, nullptr)
                           : zemGetDate(message, name, &date, opt, nullptr);
    }
    case 5: {
      ZEMQNAME qname = in.record<ZEMQNAME>(ZEMQNAME_SIGNATURE);
      fixAddresses(qname);
      return in.byte() & 1 ? zemSetQName(message, name, &qname, opt, nullptr)
                           : zemGetQName(message, name, &qname, opt, nullptr);
    }
    case 6: {
      ZEMDURATION duration = in.record<ZEMDURATION>(ZEMDURATION_SIGNATURE);
      return in.byte() & 1 ? zemSetDuration(message, name, &duration, opt, nullptr)
                           : zemGetDuration(message, name, &duration, opt, nullptr);
    }
    case 7: {
      ZEMARRAYVALUE run = in.record<ZEMARRAYVALUE>(ZEMARRAYVALUE_SIGNATURE);
      ArrayStorage storage;
      // Must come before the call: until then the run's addresses are raw input bytes.
      fixAddresses(run, storage, in);
      return in.byte() & 1 ? zemSetArrayValue(message, "r", opt, &run, nullptr)
                           : zemGetArrayValue(message, "r", opt, &run, nullptr);
    }
    case 8: {
      ZEMFIELDINFO info = in.record<ZEMFIELDINFO>(ZEMFIELDINFO_SIGNATURE);
      // The index runs from -1 to 2, so a negative one is tried too.
      return zemGetFieldInfo(message, name, static_cast<int32_t>(in.byte() % 4) - 1, opt, &info);
    }
    case 9: {
      ZEMMSGINFO info = in.record<ZEMMSGINFO>(ZEMMSGINFO_SIGNATURE);
      return zemGetMessageInfo(message, nullptr, &info);
    }
    case 10: {
      const char* value = text(in.byte());
      return zemSetString(message, name, value, length(in.word(), value), opt, nullptr);
    }
    default: {
      ZEMERROR error = in.record<ZEMERROR>(ZEMERROR_SIGNATURE);
      // The last-error functions keep what they read: no result check.
      if (in.byte() & 1)
        zemSetLastError(&error);
      else
        zemGetLastError(&error);
      return -1;
    }
  }
}

}  // namespace

// Parses a fresh message for each input, so no field changes carry over, then runs at most 16
// steps on it. An empty input runs none and never touches data.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ZEMMSGOPT standalone;
  std::memset(&standalone, 0, sizeof standalone);
  standalone.Signature = ZEMMSGOPT_SIGNATURE;
  standalone.Version = 1;
  standalone.Options = ZEMMSGOPT_STANDALONE;
  ZEMHANDLE message = nullptr;
  const char* xml = "<a><b>1</b><r>x</r><r>y</r><d>2004-02-29</d></a>";
  // A length of -1 means up to the NUL. This fixed document has to parse, and its two r elements
  // serve the array calls.
  if (!zemParseMessage(nullptr, xml, -1, &standalone, nullptr, &message)) std::abort();
  Input in(data, size);
  for (int steps = 0; steps < 16 && !in.empty(); ++steps) {
    const int result = step(in, message);
    if (result == -1) continue;
    if (result != 0 && result != 1) std::abort();
    // Checked both ways: a failure without a code aborts, and so does a success that leaves one,
    // even one set by an earlier step.
    if ((result == 0) != (lastCode() != 0)) std::abort();
  }
  // The handle must still close cleanly after whatever the steps did to the message.
  if (!zemCloseHandle(&message, nullptr, nullptr)) std::abort();
  return 0;
}

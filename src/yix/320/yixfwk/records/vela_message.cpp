#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "oslayer/clock.h"
#include "records/byte_cursor.h"
#include "yixfw320/yix_fwk_report.h"
#include "yixfw320/yix_messages.h"

using yixfwk::ByteReader;

namespace {

constexpr char kEyeCatcher[] = "YIXRMSG0320";
// The fixed fields after the data, the theme's length word not counted.
constexpr size_t kFixedTail = 236;
constexpr uint32_t kAllocFailedForMessage = 0x80000015;

[[noreturn]] void endOnMessageAllocFailure() {
  yixfwk::reportFrameworkError(kAllocFailedForMessage, nullptr);
  std::exit(1);
}

void writeTime(std::vector<uint8_t>& out, const PYLTIMESTAMP& time) {
  yixfwk::writeWord(out, static_cast<uint32_t>(time.Seconds));
  yixfwk::writeWord(out, static_cast<uint32_t>(time.Millisecs));
}

bool readTime(ByteReader& in, PYLTIMESTAMP& time) {
  uint32_t seconds, milliseconds;
  if (!in.readWord(seconds) || !in.readWord(milliseconds)) return false;
  time.Seconds = static_cast<int32_t>(seconds);
  time.Millisecs = static_cast<int32_t>(milliseconds);
  return true;
}

bool readSigned(ByteReader& in, int32_t& value) {
  uint32_t word;
  if (!in.readWord(word)) return false;
  value = static_cast<int32_t>(word);
  return true;
}

// A side array of exactly size bytes; none when the size word is 0.
template <typename Array>
bool readSideArray(ByteReader& in, std::unique_ptr<Array>& array) {
  uint32_t size;
  if (!in.readWord(size)) return false;
  if (size == 0) return true;
  ByteReader part(nullptr, 0);
  if (!in.split(size, part)) return false;
  array = std::make_unique<Array>();
  if (array->decode(part) != 0 || part.remaining() != 0) {
    array.reset();
    return false;
  }
  return true;
}

}  // namespace

yixVelaMessage::yixVelaMessage() {
  osl::WallTime now = osl::wallClock();
  created_.Seconds = static_cast<int32_t>(now.seconds);
  created_.Millisecs = static_cast<int32_t>(now.milliseconds);
}

yixVelaMessage::yixVelaMessage(const yixVelaMessage* other) : yixVelaMessage() {
  if (!other) return;
  setCIDBytes(other->cid());
  setFlag(other->getFlag());
  setData(other->getData(), other->getSize());
  setVelaMID(other->velaMid_);
  setVelaCID(other->velaCid_);
  try {
    service_ = other->service_;
    if (other->ils_) ils_ = std::make_unique<yixILSData>(*other->ils_);
    if (other->ete_) ete_ = std::make_unique<yixETEArray>(*other->ete_);
  } catch (const std::bad_alloc&) {
    yixfwk::endOnMemoryExhaustion();
  }
  created_ = other->created_;
  messageTime_ = other->messageTime_;
  backOutCount_ = other->backOutCount_;
  kind_ = other->kind_;
  priority_ = other->priority_;
  persistence_ = other->persistence_;
  status_ = other->status_;
  std::memcpy(format_, other->format_, sizeof format_);
  expiry_ = other->expiry_;
  codePage_ = other->codePage_;
}

yixVelaMessage::~yixVelaMessage() = default;

int yixVelaMessage::setVelaMsg(yix_cid_type kind, const void* data, uint32_t length,
                               const char* service) {
  releaseData();
  service_.clear();
  kind_ = kind;
  setCID(kind);
  if (!tryCopyData(data, length)) endOnMessageAllocFailure();
  if (service) {
    try {
      service_ = service;
    } catch (const std::bad_alloc&) {
      endOnMessageAllocFailure();
    }
  }
  return 0;
}

void yixVelaMessage::setVelaMsgFormat(const uint8_t format[kYixFormatNameSize]) {
  std::memcpy(format_, format, sizeof format_);
}

void yixVelaMessage::setVelaMID(const uint8_t id[kYixIdLength]) {
  std::memcpy(velaMid_, id, sizeof velaMid_);
}

void yixVelaMessage::setVelaCID(const uint8_t id[kYixIdLength]) {
  std::memcpy(velaCid_, id, sizeof velaCid_);
}

void yixVelaMessage::setNotify(bool notify) {
  setFlag(notify ? (getFlag() | kYixNotifyFlag) : (getFlag() & ~kYixNotifyFlag));
}

int yixVelaMessage::addETEInfo(const uint8_t* data, uint32_t length) {
  if (!ete_) {
    try {
      ete_ = std::make_unique<yixETEArray>();
    } catch (const std::bad_alloc&) {
      endOnMessageAllocFailure();
    }
  }
  return ete_->addETEInfo(data, length);
}

int yixVelaMessage::addILSData(uint32_t type, const uint8_t* data, uint32_t length) {
  if (!ils_) {
    try {
      ils_ = std::make_unique<yixILSData>();
    } catch (const std::bad_alloc&) {
      endOnMessageAllocFailure();
    }
  }
  return ils_->addILSData(type, data, length);
}

int yixVelaMessage::getILSData(uint32_t type, const uint8_t** data, uint32_t* length) const {
  return ils_ ? ils_->getILSData(type, data, length) : -1;
}

int yixVelaMessage::getETEInfo(int index, const uint8_t** data, uint32_t* length) const {
  return ete_ ? ete_->getETEInfo(index, data, length) : -1;
}

void yixVelaMessage::clearSideData() {
  ils_.reset();
  ete_.reset();
  service_.clear();
}

int yixVelaMessage::encode() {
  const size_t serviceBytes = service_.empty() ? 0 : service_.size() + 1;
  const size_t iBytes = ils_ ? static_cast<size_t>(ils_->getDataSize()) : 0;
  const size_t eBytes = ete_ ? static_cast<size_t>(ete_->getETESize()) : 0;
  const size_t extra = theme_.getDataSize() + serviceBytes + iBytes + eBytes + kFixedTail;
  // Every length of the record is a 32-bit word: a record of 4 GiB or more
  // cannot be written.
  if (extra + getSize() + 20 > std::numeric_limits<uint32_t>::max()) return -1;
  std::vector<uint8_t> out = encodeHead(extra, kEyeCatcher);
  yixfwk::writeRaw(out, velaMid_, sizeof velaMid_);
  yixfwk::writeRaw(out, velaCid_, sizeof velaCid_);
  yixfwk::writeWord(out, static_cast<uint32_t>(service_.size()));
  if (!service_.empty()) yixfwk::writeText(out, service_.c_str());
  theme_.encode(out);
  writeTime(out, created_);
  writeTime(out, messageTime_);
  yixfwk::writeWord(out, backOutCount_);
  yixfwk::writeWord(out, kind_);
  yixfwk::writeWord(out, static_cast<uint32_t>(priority_));
  yixfwk::writeWord(out, static_cast<uint32_t>(persistence_));
  yixfwk::writeWord(out, status_);
  yixfwk::writeRaw(out, format_, sizeof format_);
  yixfwk::writeWord(out, static_cast<uint32_t>(expiry_));
  yixfwk::writeWord(out, static_cast<uint32_t>(codePage_));
  yixfwk::writeWord(out, static_cast<uint32_t>(iBytes));
  if (ils_) ils_->encode(out);
  yixfwk::writeWord(out, static_cast<uint32_t>(eBytes));
  if (ete_) ete_->encode(out);
  takeMsg(std::move(out));
  return 0;
}

int yixVelaMessage::decode() {
  clearSideData();
  ByteReader in(msg().data(), msg().size());
  if (decodeHead(in, kEyeCatcher) != 0 || decodeFields(in) != 0 || in.remaining() != 0) {
    clearSideData();
    releaseData();
    return -1;
  }
  return 0;
}

int yixVelaMessage::decodeFields(ByteReader& in) {
  uint32_t serviceLength;
  if (!in.readInto(velaMid_, sizeof velaMid_) || !in.readInto(velaCid_, sizeof velaCid_) ||
      !in.readWord(serviceLength))
    return -1;
  if (serviceLength > 0) {
    std::vector<uint8_t> service;
    // The name and its NUL, with no NUL inside it.
    if (serviceLength >= in.remaining() || !in.readBytes(serviceLength + size_t{1}, service) ||
        std::memchr(service.data(), '\0', serviceLength) || service.back() != '\0')
      return -1;
    service_.assign(service.begin(), service.end() - 1);
  }
  if (theme_.decode(in) != 0) return -1;
  uint32_t kind;
  if (!readTime(in, created_) || !readTime(in, messageTime_) || !in.readWord(backOutCount_) ||
      !in.readWord(kind) || !readSigned(in, priority_) || !readSigned(in, persistence_) ||
      !in.readWord(status_) || !in.readInto(format_, sizeof format_) || !readSigned(in, expiry_) ||
      !readSigned(in, codePage_))
    return -1;
  kind_ = static_cast<yix_cid_type>(kind);
  if (!readSideArray(in, ils_) || !readSideArray(in, ete_)) return -1;
  return 0;
}

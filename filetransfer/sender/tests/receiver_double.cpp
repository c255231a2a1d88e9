#include "receiver_double.h"

#include <cstring>
#include <set>

#include "common/default_message.h"
#include "vela_test/far_server.h"
#include "workqueue/tests/work_queue_fixture.h"
#include "wub_compression.h"
#include "wub_translate.h"

namespace wub_test {

namespace {

// The double's own translator (the records' routines are members).
class Decoder : public WUB_Translate {};

// The file descriptor's flag of a request that asks where to go on.
constexpr uint32_t kRestartRequest = 0x80000000;

}  // namespace

ReceiverDouble::ReceiverDouble(const char* element, const char* serviceName)
    : service_(serviceName), thread_([this, element] { run(element); }) {
  pollUntil([this] { return ready_.load(); });
}

ReceiverDouble::~ReceiverDouble() {
  stop_ = true;
  thread_.join();
}

void ReceiverDouble::setPolicy(Policy policy) {
  std::lock_guard<std::mutex> lock(mutex_);
  policy_ = std::move(policy);
}

void ReceiverDouble::setBalancedService(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  balanced_ = name;
}

void ReceiverDouble::setRouteResults(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  routeResults_ = text;
}

void ReceiverDouble::setRestartPoint(uint32_t position, uint32_t datagram,
                                     std::function<void()> beforeAnswer) {
  std::lock_guard<std::mutex> lock(mutex_);
  restarts_ = true;
  restartPosition_ = position;
  restartDatagram_ = datagram;
  beforeRestartAnswer_ = std::move(beforeAnswer);
}

std::vector<std::string> ReceiverDouble::routedRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  return routed_;
}

std::vector<SeenFile> ReceiverDouble::files() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<SeenFile> out;
  for (const auto& [number, file] : files_) out.push_back(file);
  return out;
}

std::vector<uint16_t> ReceiverDouble::messageTypes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return types_;
}

std::vector<std::string> ReceiverDouble::plainMessages() {
  std::lock_guard<std::mutex> lock(mutex_);
  return plain_;
}

void ReceiverDouble::run(const char* element) {
  HPYL handle = vela_test::startFarServer(element);
  ready_ = true;
  if (!handle) return;
  PYLSYNC sync = yix_test::localSync();
  while (!stop_) {
    vela_test::FarRequest request;
    if (!vela_test::takeFarRequest(handle, sync, &request)) continue;
    take(handle, sync, reinterpret_cast<uint8_t*>(request.data.data()), request.data.size(),
         request.theme, request.datagram);
    pylCommit(handle, &sync);
    ++served_;
  }
  for (auto& [number, pending] : pending_) {
    if (pending.theme != 0) {
      PYLHANDLE closing = pending.theme;
      pylCloseHandle(handle, &closing);
    }
  }
  pylTerminate(&handle);
}

void ReceiverDouble::put(HPYL handle, PYLSYNC& sync, HTHEME theme,
                         const std::vector<uint8_t>& bytes) {
  PYLMSG_3 response = yixfwk::defaultMessage();
  response.MsgLen = static_cast<int32_t>(bytes.size());
  response.MsgBuffer =
      PYLBUFFER{0, static_cast<uint32_t>(bytes.size()), const_cast<uint8_t*>(bytes.data())};
  // The request's theme stays for its later answers (the completion, then
  // the deletion); the double closes it itself.
  PYLPUTOPT options{};
  options.Signature = PYLPUTOPT_SIGNATURE;
  options.Version = 3;
  options.Options = PYLPOPT_RETAINTHEME;
  HTHEME t = theme;
  if (!pylPutResponse(handle, &response, &options, &sync, &t)) ++refused_;
}

void ReceiverDouble::answerFile(HPYL handle, PYLSYNC& sync, uint16_t number, const WUB_Hdr& header,
                                uint16_t msgType, int32_t status, uint32_t timestamp,
                                bool recoverable, uint32_t restartPosition,
                                uint32_t restartDatagram) {
  Decoder out;
  WUB_ReceiveResponse response{};
  response.header.version = WUB_MSG_VERSION;
  response.header.msgType = msgType;
  response.header.drep = WUB_LocalDrep;
  response.header.requestTimestamp = timestamp;
  std::memcpy(response.header.requestTID, header.requestTID, 24);
  response.header.fileCount = header.fileCount;
  response.header.fileNumber = number;
  response.status = status;
  response.flags = recoverable ? 0x40000000u : 0;
  response.restartPosition = restartPosition;
  response.restartDatagram = restartDatagram;
  response.fileSpecHandle = files_[number].descriptor.fileSpecHandle;
  std::snprintf(response.targetBE, sizeof response.targetBE, "%s", service_.c_str());
  std::vector<uint8_t> bytes(WUB_RECEIVE_RESPONSE_SIZE);
  out.translateOutputReceiveResponseMsg(&response, bytes.data());
  put(handle, sync, pending_[number].theme, bytes);
  pending_[number].answered = true;
  pending_[number].roundEnd = files_[number].datagrams.size();
  ++files_[number].answers;
}

void ReceiverDouble::take(HPYL handle, PYLSYNC& sync, uint8_t* data, size_t size, HTHEME theme,
                          bool datagram) {
  Decoder in;
  WUB_Hdr header;
  std::lock_guard<std::mutex> lock(mutex_);
  if (size < WUB_MSG_HDR_SIZE || in.translateInputMsgHdr(data, size, &header, true) != 0) {
    plain_.emplace_back(reinterpret_cast<const char*>(data), size);
    if (theme != 0) {
      PYLHANDLE closing = theme;
      pylCloseHandle(handle, &closing);
    }
    return;
  }
  types_.push_back(header.msgType);
  if (header.msgType == WUB_MSG_REQUEST) {
    takeFileRequest(handle, sync, header, data, size, theme);
    return;
  }
  const bool answered =
      header.msgType == WUB_MSG_LOAD_BALANCE_REQUEST || header.msgType == WUB_MSG_ROUTE_REQUEST;
  if (theme != 0 && (datagram || !answered)) {
    PYLHANDLE closing = theme;
    pylCloseHandle(handle, &closing);
    theme = 0;
  }
  if (header.msgType == WUB_MSG_LOAD_BALANCE_REQUEST) {
    WUB_ReceiveResponse response{};
    response.header = header;
    response.header.msgType = WUB_MSG_LOAD_BALANCE_RESPONSE;
    std::snprintf(response.targetBE, sizeof response.targetBE, "%s",
                  balanced_.empty() ? service_.c_str() : balanced_.c_str());
    std::vector<uint8_t> bytes(WUB_RECEIVE_RESPONSE_SIZE);
    in.translateOutputReceiveResponseMsg(&response, bytes.data());
    put(handle, sync, theme, bytes);
    return;
  }
  if (header.msgType == WUB_MSG_ROUTE_REQUEST) {
    WUB_RouteData route{};
    if (in.translateInputRouteMsg(&header, data, size, &route) != 0) return;
    routed_.emplace_back(reinterpret_cast<const char*>(route.routeData), route.routeLength);
    if (holdRoutes_) return;
    WUB_RouteData reply{};
    reply.header.version = WUB_MSG_VERSION;
    reply.header.msgType = WUB_MSG_ROUTE_RESPONSE;
    reply.header.drep = WUB_LocalDrep;
    std::memcpy(reply.header.requestTID, header.requestTID, 24);
    reply.routeLength = static_cast<uint32_t>(routeResults_.size());
    reply.routeData = reinterpret_cast<const uint8_t*>(routeResults_.data());
    std::vector<uint8_t> bytes(WUB_ROUTE_DATA_OFFSET + routeResults_.size() + 4);
    in.translateOutputRouteMsg(&reply, bytes.data(), bytes.size());
    bytes.resize(WUB_ROUTE_DATA_OFFSET + routeResults_.size());
    put(handle, sync, theme, bytes);
    return;
  }
  if (header.msgType == WUB_MSG_ERROR_DELETE) {
    for (uint16_t n = 0; n < header.fileCount; ++n) {
      if (!pending_[n].requested) continue;
      answerFile(handle, sync, n, files_[n].request, WUB_MSG_DELETE_RESPONSE, 0,
                 files_[n].request.requestTimestamp, false);
    }
    return;
  }
  if (header.msgType == WUB_MSG_DATAGRAM) takeDatagram(handle, sync, header, data, size);
}

void ReceiverDouble::takeFileRequest(HPYL handle, PYLSYNC& sync, const WUB_Hdr& header,
                                     uint8_t* data, size_t size, HTHEME theme) {
  Decoder in;
  SeenFile& file = files_[header.fileNumber];
  file.request = header;
  in.translateInputFileDescriptorMsg(&header, data + WUB_FILE_DESCRIPTOR_OFFSET,
                                     size - WUB_FILE_DESCRIPTOR_OFFSET, &file.descriptor);
  Pending& pending = pending_[header.fileNumber];
  // A file sent again may come on the theme of its first request.
  if (pending.theme != 0 && pending.theme != theme) {
    PYLHANDLE closing = pending.theme;
    pylCloseHandle(handle, &closing);
  }
  if (pending.answered) {
    // A file sent again starts a new round: what the answered round
    // brought goes, datagrams of the new one that came early stay.
    file.datagrams.erase(file.datagrams.begin(),
                         file.datagrams.begin() + static_cast<std::ptrdiff_t>(pending.roundEnd));
    file.data.clear();
    file.expected = 0;
    for (const SeenDatagram& d : file.datagrams) {
      for (const auto& [offset, piece] : d.pieces) {
        if (file.data.size() < offset + piece.size()) file.data.resize(offset + piece.size());
        file.data.replace(offset, piece.size(), piece);
      }
      if (d.totalDatagrams != 0 && d.totalDatagrams != WUB_CANCELLED_DATAGRAMS) {
        file.expected = d.totalDatagrams;
      }
    }
  }
  pending = Pending{theme, true, false, 0};
  if (restarts_ && (file.descriptor.flags & kRestartRequest)) {
    if (beforeRestartAnswer_) beforeRestartAnswer_();
    answerFile(handle, sync, header.fileNumber, header, WUB_MSG_REQUEST_RESPONSE, 0,
               header.requestTimestamp, false, restartPosition_, restartDatagram_);
    answerFile(handle, sync, header.fileNumber, header, WUB_MSG_COMPLETION_RESPONSE, 0,
               header.requestTimestamp, false);
    return;
  }
  // As a receiver that holds nothing of the file: from its start. The
  // file's completion is still to be answered.
  if (file.descriptor.flags & kRestartRequest) {
    answerFile(handle, sync, header.fileNumber, header, WUB_MSG_REQUEST_RESPONSE, 0,
               header.requestTimestamp, false, 0, 0);
    pending_[header.fileNumber].answered = false;
    --file.answers;
  }
  answerWhenWhole(handle, sync, header.fileNumber);
}

void ReceiverDouble::takeDatagram(HPYL handle, PYLSYNC& sync, const WUB_Hdr& header, uint8_t* data,
                                  size_t size) {
  Decoder in;
  WUB_DataDescriptor dd{};
  std::vector<WUB_DataRecordView> records;
  if (in.readDatagramRecords(&header, data, size, 8u << 20, &dd, &records) != 0) return;
  SeenFile& file = files_[header.fileNumber];
  SeenDatagram seen{
      dd.sequence, dd.recordCount, dd.totalBytes, dd.totalDatagrams, {}, header.expiry, {}};
  WUB_Compression expander(8u << 20);
  for (const WUB_DataRecordView& view : records) {
    seen.originalLengths.push_back(view.record.originalLength);
    std::string piece;
    if (view.record.originalLength != 0) {
      piece.resize(view.record.originalLength);
      expander.decompressBuffer(view.data, reinterpret_cast<uint8_t*>(piece.data()),
                                view.record.originalLength, view.record.dataLength,
                                view.record.originalLength);
    } else {
      piece.assign(reinterpret_cast<const char*>(view.data), view.record.dataLength);
    }
    if (file.data.size() < view.record.fileOffset + piece.size()) {
      file.data.resize(view.record.fileOffset + piece.size());
    }
    file.data.replace(view.record.fileOffset, piece.size(), piece);
    seen.pieces.emplace_back(view.record.fileOffset, std::move(piece));
  }
  file.datagrams.push_back(std::move(seen));
  if (dd.totalDatagrams == WUB_CANCELLED_DATAGRAMS) return;
  if (dd.totalDatagrams != 0) file.expected = dd.totalDatagrams;
  answerWhenWhole(handle, sync, header.fileNumber);
}

void ReceiverDouble::answerWhenWhole(HPYL handle, PYLSYNC& sync, uint16_t number) {
  SeenFile& file = files_[number];
  const Pending& pending = pending_[number];
  if (!pending.requested || pending.answered || file.expected == 0) return;
  // Datagrams may come in any order and twice: the file is whole when
  // every sequence number up to the count came.
  std::set<uint32_t> sequences;
  for (const SeenDatagram& d : file.datagrams) sequences.insert(d.sequence);
  if (sequences.size() < file.expected) return;
  Answer answer;
  if (policy_) answer = policy_(number, file.answers);
  if (answer.silent) return;
  answerFile(handle, sync, number, file.request, WUB_MSG_COMPLETION_RESPONSE, answer.status,
             file.request.requestTimestamp, answer.recoverable);
}

}  // namespace wub_test

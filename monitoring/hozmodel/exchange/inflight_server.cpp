/*
 * Runs a libmicrohttpd listener on its own polling thread and turns each accepted upload into one
 * call of deliver. The library calls answer several times per request: once for the header, then
 * for each piece of body, and last with a size of zero. An Upload in the request's state slot
 * carries the body and any refusal between those calls, and completed frees it. The DoorGuard
 * starts and stops the daemon and is told as requests progress.
 */
#include "exchange/inflight_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "agent/model_note.h"
#include "httpdoor/message_framing.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

// Once refusal is non-zero the body stops growing and deliver is not called for it.
struct Upload {
  std::string body;
  unsigned refusal = 0;  // the status to answer instead of delivering
};

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Gives an empty text for anything but an IPv4 peer, which matches no numeric entry in a peer
// list.
std::string peerOf(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr || info->client_addr->sa_family != AF_INET) return "";
  char text[INET_ADDRSTRLEN] = {};
  const auto* address = reinterpret_cast<const sockaddr_in*>(info->client_addr);
  return inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) ? text : "";
}

// `close` ends the connection after the answer: what follows on it cannot be
// told apart from the request's body.
MHD_Result respond(MHD_Connection* connection, unsigned status, bool close = false) {
  // An empty body needs no buffer to copy or release, so the persistent mode fits.
  MHD_Response* response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
  if (!response) return MHD_NO;
  if (close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
  const MHD_Result result = MHD_queue_response(connection, status, response);
  // Queuing takes the library's own reference; this drops ours, whether or not queuing worked.
  MHD_destroy_response(response);
  return result;
}

}  // namespace

// The daemon's callbacks receive this object's address, so it must stay in place until the daemon
// stops. Moving the unique_ptr that owns it does not move the object.
struct InflightServer::Impl {
  InflightServerOptions options;
  std::unique_ptr<httpdoor::DoorGuard> guard;
  MHD_Daemon* daemon = nullptr;
  uint16_t port = 0;

  // The first check that fails picks the status, and 0 accepts: a DELETE from an unlisted peer
  // gets 405, not 403.
  unsigned firstLook(MHD_Connection* connection, const char* url, const char* method) const {
    if (std::strcmp(method, "POST") != 0 && std::strcmp(method, "PUT") != 0) {
      HOZ_NOTE("Received unexpected data type");
      return MHD_HTTP_METHOD_NOT_ALLOWED;
    }
    if (!guard->badEscape(connection).empty()) return MHD_HTTP_BAD_REQUEST;
    // Only the ending counts, so the sender's "///quvo/inflight" matches whatever service point
    // name stands before it.
    if (!endsWith(url, "/inflight")) return MHD_HTTP_NOT_FOUND;
    if (!options.allowedPeers.empty()) {
      const std::string peer = peerOf(connection);
      if (std::find(options.allowedPeers.begin(), options.allowedPeers.end(), peer) ==
          options.allowedPeers.end()) {
        HOZ_ERROR_NOTE("In-flight text from %s refused", peer.c_str());
        return MHD_HTTP_FORBIDDEN;
      }
    }
    const char* length =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    // A declared length equal to the cap passes and one byte more is refused. A chunked upload
    // declares none, so answer also counts the bytes as they arrive.
    if (length && std::strtoull(length, nullptr, 10) > options.bodyCap)
      return MHD_HTTP_CONTENT_TOO_LARGE;
    return 0;
  }

  static MHD_Result answer(void* self, MHD_Connection* connection, const char* url,
                           const char* method, const char*, const char* data, size_t* size,
                           void** state) {
    auto& impl = *static_cast<Impl*>(self);
    auto* upload = static_cast<Upload*>(*state);
    // An empty state slot marks the first call for a request, when only the header is there.
    if (!upload) {
      upload = new (std::nothrow) Upload;
      if (!upload) return MHD_NO;
      impl.guard->headerArrived(connection);
      *state = upload;
      // Checked before all else because the end of the request is in doubt; the connection is
      // closed so that leftover bytes are not read as a new request.
      if (const std::string ambiguous = httpdoor::ambiguousLength(connection); !ambiguous.empty()) {
        HOZ_ERROR_NOTE("In-flight request refused: %s", ambiguous.c_str());
        upload->refusal = MHD_HTTP_BAD_REQUEST;
        return respond(connection, upload->refusal, true);
      }
      upload->refusal = impl.firstLook(connection, url, method);
      // A refused request is answered before its body is read.
      return upload->refusal ? respond(connection, upload->refusal) : MHD_YES;
    }
    // Clearing *size reports the piece as consumed. That happens after a refusal too, so the rest
    // of the body is drained and the status goes out with the final call.
    if (*size) {
      // Tested before appending, so the body never exceeds the cap: with 65536 allowed and 65000
      // held, a piece of 1000 gives 413.
      if (upload->refusal == 0 && upload->body.size() + *size > impl.options.bodyCap)
        upload->refusal = MHD_HTTP_CONTENT_TOO_LARGE;
      if (upload->refusal == 0) {
        // An exception must not pass through the library's C code, so running out of memory
        // becomes a 500.
        try {
          upload->body.append(data, *size);
        } catch (const std::bad_alloc&) {
          upload->refusal = MHD_HTTP_INTERNAL_SERVER_ERROR;
        }
      }
      *size = 0;
      return MHD_YES;
    }
    impl.guard->bodyArrived(connection);
    const unsigned status = upload->refusal ? upload->refusal : MHD_HTTP_OK;
    // Runs before the answer is queued. A 200 means the text was handed over; deliver returns
    // nothing that could change the status.
    if (status == MHD_HTTP_OK && impl.options.deliver) impl.options.deliver(upload->body);
    return respond(connection, status);
  }

  static void completed(void* self, MHD_Connection* connection, void** state,
                        MHD_RequestTerminationCode) {
    // The slot is still null if no Upload could be allocated, and deleting null does nothing.
    delete static_cast<Upload*>(*state);
    *state = nullptr;
    static_cast<Impl*>(self)->guard->requestEnded(connection);
  }
};

std::unique_ptr<InflightServer> InflightServer::Start(InflightServerOptions options,
                                                      std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->options = std::move(options);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(impl->options.port);
  if (inet_pton(AF_INET, impl->options.bindAddress.c_str(), &address.sin_addr) != 1) {
    error = "bad listening address " + impl->options.bindAddress;
    return nullptr;
  }
  if ((ntohl(address.sin_addr.s_addr) >> 24) != 127 && impl->options.allowedPeers.empty()) {
    error = "listening on " + impl->options.bindAddress + " needs a list of allowed peers";
    return nullptr;
  }
  impl->guard = std::make_unique<httpdoor::DoorGuard>(impl->options.limits);
  // Requests may arrive as soon as this returns, or earlier, so the options and the guard are set
  // beforehand.
  impl->daemon =
      impl->guard->start(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL, &Impl::answer, impl.get(),
                         &Impl::completed, impl.get(), reinterpret_cast<const sockaddr*>(&address));
  if (!impl->daemon) {
    error =
        "cannot listen on " + impl->options.bindAddress + ":" + std::to_string(impl->options.port);
    return nullptr;
  }
  // With a requested port of 0 this is the one actually given.
  impl->port = impl->guard->port();
  return std::unique_ptr<InflightServer>(new InflightServer(std::move(impl)));
}

InflightServer::InflightServer(std::unique_ptr<Impl> made) : impl(std::move(made)) {}

// Stops the callbacks before the Impl they point to is freed.
InflightServer::~InflightServer() {
  if (impl && impl->daemon) impl->guard->stop();
}

uint16_t InflightServer::Port() const { return impl->port; }

}  // namespace hoz

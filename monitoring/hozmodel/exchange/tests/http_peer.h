// A real HTTP peer on loopback for the exchange's tests: libmicrohttpd
// taking POST bodies on any path, answering with a chosen status; it can
// be stopped and started again on the same port.
#pragma once

#include <microhttpd.h>
#include <netinet/in.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace hoz::testing {

class HttpPeer {
 public:
  struct Request {
    std::string url;
    std::string body;
  };

  HttpPeer() { Start(); }
  ~HttpPeer() { Stop(); }
  HttpPeer(const HttpPeer&) = delete;
  HttpPeer& operator=(const HttpPeer&) = delete;

  bool Start() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    daemon = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD, 0, nullptr, nullptr,
                              &HttpPeer::answer, this, MHD_OPTION_SOCK_ADDR, &address,
                              MHD_OPTION_LISTENING_ADDRESS_REUSE, 1u, MHD_OPTION_END);
    if (!daemon) return false;
    if (port == 0) port = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
    return true;
  }
  void Stop() {
    if (daemon) MHD_stop_daemon(daemon);
    daemon = nullptr;
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port); }
  std::vector<Request> Requests() {
    std::lock_guard<std::mutex> hold(mutex);
    return requests;
  }
  std::vector<std::string> Bodies() {
    std::vector<std::string> bodies;
    for (const Request& r : Requests()) bodies.push_back(r.body);
    return bodies;
  }

  unsigned status = MHD_HTTP_OK;
  uint16_t port = 0;

 private:
  static MHD_Result answer(void* self, MHD_Connection* connection, const char* url, const char*,
                           const char*, const char* data, size_t* size, void** state) {
    auto* peer = static_cast<HttpPeer*>(self);
    auto* body = static_cast<std::string*>(*state);
    if (!body) {
      *state = new std::string;
      return MHD_YES;
    }
    if (*size) {
      body->append(data, *size);
      *size = 0;
      return MHD_YES;
    }
    {
      std::lock_guard<std::mutex> hold(peer->mutex);
      peer->requests.push_back({url, *body});
    }
    delete body;
    *state = nullptr;
    MHD_Response* response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
    const MHD_Result result = MHD_queue_response(connection, peer->status, response);
    MHD_destroy_response(response);
    return result;
  }

  MHD_Daemon* daemon = nullptr;
  std::mutex mutex;
  std::vector<Request> requests;
};

}  // namespace hoz::testing

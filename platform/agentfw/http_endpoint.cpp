#include "http_endpoint.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "agentfw/agent_places.h"
#include "http/bearer_token.h"
#include "http/http_handlers.h"

namespace agentfw {
namespace {

constexpr size_t kDefaultBodyLimit = 64 * 1024;

struct Connection {
  std::string body;
  bool tooLarge = false;
};

std::optional<long> numberSetting(const char* name, long low, long high, long fallback,
                                  std::string& error) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < low || value > high) {
    error = std::string(name) + " must be a number from " + std::to_string(low) + " to " +
            std::to_string(high);
    return std::nullopt;
  }
  return value;
}

bool writePortFile(const std::string& agent, uint16_t port, std::string& error) {
  const std::string folder = agentFolder();
  mkdir(folder.c_str(), 0750);
  const std::string path = folder + "/" + agent + ".port";
  const std::string temporary = path + ".tmp";
  FILE* file = std::fopen(temporary.c_str(), "w");
  bool written = file != nullptr && std::fprintf(file, "%u\n", port) > 0;
  if (file != nullptr) written = std::fclose(file) == 0 && written;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    error = "cannot write " + path;
    return false;
  }
  return true;
}

MHD_Result queueAnswer(MHD_Connection* connection, const HttpAnswer& answer) {
  MHD_Response* response = MHD_create_response_from_buffer(
      answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return MHD_NO;
  MHD_add_response_header(response, "Content-Type", answer.contentType.c_str());
  if (answer.status == 401) MHD_add_response_header(response, "WWW-Authenticate", "Bearer");
  const MHD_Result result = MHD_queue_response(connection, answer.status, response);
  MHD_destroy_response(response);
  return result;
}

MHD_Result collectQuery(void* context, MHD_ValueKind, const char* key, const char* value) {
  static_cast<HttpCall*>(context)->query.emplace_back(key ? key : "", value ? value : "");
  return MHD_YES;
}

}  // namespace

struct HttpEndpoint::Impl {
  MHD_Daemon* daemon = nullptr;
  uint16_t port = 0;
  std::string portFile;
  std::optional<std::string> token;
  size_t bodyLimit = kDefaultBodyLimit;

  static MHD_Result handle(void* self, MHD_Connection* connection, const char* url,
                           const char* method, const char*, const char* upload, size_t* uploadSize,
                           void** state) {
    Impl& impl = *static_cast<Impl*>(self);
    auto* pending = static_cast<Connection*>(*state);
    if (pending == nullptr) {
      // First call: headers only. Refuse early what will be refused anyway.
      if (impl.token) {
        const char* header =
            MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Authorization");
        if (header == nullptr || !bearerMatches(header, *impl.token))
          return queueAnswer(connection, errorAnswer(401, "unauthorized"));
      }
      const char* length =
          MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length");
      if (length != nullptr && std::strtoull(length, nullptr, 10) > impl.bodyLimit)
        return queueAnswer(
            connection, errorAnswer(413, "body over " + std::to_string(impl.bodyLimit) + " bytes"));
      *state = new Connection;
      return MHD_YES;
    }
    if (*uploadSize != 0) {
      if (pending->body.size() + *uploadSize > impl.bodyLimit)
        pending->tooLarge = true;
      else
        pending->body.append(upload, *uploadSize);
      *uploadSize = 0;
      return MHD_YES;
    }
    if (pending->tooLarge)
      return queueAnswer(
          connection, errorAnswer(413, "body over " + std::to_string(impl.bodyLimit) + " bytes"));
    HttpCall call;
    call.method = method;
    call.path = url;
    call.body = std::move(pending->body);
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, collectQuery, &call);
    const char* accept = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Accept");
    call.wantsText = accept != nullptr && std::strstr(accept, "text/plain") != nullptr;
    if (const char* shown =
            MHD_lookup_connection_value(connection, MHD_HEADER_KIND, kColumnsHeader))
      call.columns = shown;
    return queueAnswer(connection, answerCall(call));
  }

  static void completed(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
    delete static_cast<Connection*>(*state);
    *state = nullptr;
  }
};

std::unique_ptr<HttpEndpoint> HttpEndpoint::start(const std::string& agent, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->token = readBearerToken(error);
  if (!error.empty()) return nullptr;
  const auto port = numberSetting("AGENTFW_PORT", 0, 65535, defaultAgentPort(agent), error);
  const auto limit =
      numberSetting("AGENTFW_BODY_LIMIT", 1, 16 * 1024 * 1024, kDefaultBodyLimit, error);
  if (!port || !limit) return nullptr;
  impl->bodyLimit = static_cast<size_t>(*limit);

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(*port));
  const char* bind = std::getenv("AGENTFW_BIND");
  if (bind == nullptr || *bind == '\0') bind = "127.0.0.1";
  if (inet_pton(AF_INET, bind, &address.sin_addr) != 1) {
    error = std::string("AGENTFW_BIND ") + bind + " is not an IPv4 address";
    return nullptr;
  }
  impl->daemon = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD, static_cast<uint16_t>(*port),
                                  nullptr, nullptr, &Impl::handle, impl.get(), MHD_OPTION_SOCK_ADDR,
                                  &address, MHD_OPTION_NOTIFY_COMPLETED, &Impl::completed, nullptr,
                                  MHD_OPTION_CONNECTION_TIMEOUT, 30u, MHD_OPTION_CONNECTION_LIMIT,
                                  64u, MHD_OPTION_END);
  if (impl->daemon == nullptr) {
    error = "cannot listen on " + std::string(bind) + ":" + std::to_string(*port);
    return nullptr;
  }
  const MHD_DaemonInfo* info = MHD_get_daemon_info(impl->daemon, MHD_DAEMON_INFO_BIND_PORT);
  impl->port = info ? info->port : static_cast<uint16_t>(*port);
  if (!writePortFile(agent, impl->port, error)) {
    MHD_stop_daemon(impl->daemon);
    return nullptr;
  }
  impl->portFile = agentFolder() + "/" + agent + ".port";
  return std::unique_ptr<HttpEndpoint>(new HttpEndpoint(std::move(impl)));
}

HttpEndpoint::HttpEndpoint(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

HttpEndpoint::~HttpEndpoint() {
  MHD_stop_daemon(impl_->daemon);
  std::remove(impl_->portFile.c_str());
}

uint16_t HttpEndpoint::port() const { return impl_->port; }

}  // namespace agentfw

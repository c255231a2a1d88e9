#include "http_endpoint.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "agentfw/agent_places.h"
#include "http/bearer_token.h"
#include "http/http_handlers.h"
#include "httpdoor/door_guard.h"
#include "httpdoor/last_answer.h"
#include "httpdoor/message_framing.h"

namespace agentfw {
namespace {

constexpr size_t kDefaultBodyLimit = 64 * 1024;
// A body past its cap is read on for its 413 only this many caps' worth;
// then the connection is closed unanswered.
constexpr size_t kDroppedBodiesOfLimit = 256;

struct Connection {
  std::string body;
  bool tooLarge = false;
  size_t dropped = 0;  // bytes past the cap, read and not kept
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
  const std::string path = agentFolder() + "/" + agent + ".port";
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
  const MHD_Result result = httpdoor::queueLastAnswer(connection, answer.status, response);
  MHD_destroy_response(response);
  return result;
}

MHD_Result collectQuery(void* context, MHD_ValueKind, const char* key, const char* value) {
  static_cast<HttpCall*>(context)->query.emplace_back(key ? key : "", value ? value : "");
  return MHD_YES;
}

bool isCommandCall(const char* url, const char* method) {
  return std::strcmp(url, "/commands") == 0 && std::strcmp(method, "POST") == 0;
}

}  // namespace

struct HttpEndpoint::Impl {
  MHD_Daemon* daemon = nullptr;
  uint16_t port = 0;
  std::string portFile;
  std::string commandTokenFile;
  // The token of $AGENTFW_TOKEN_FILE, asked of every call; else the one
  // made at start, asked of commands.
  std::optional<std::string> token;
  std::string commandToken;
  size_t bodyLimit = kDefaultBodyLimit;
  std::unique_ptr<httpdoor::DoorGuard> guard;

  bool authorized(MHD_Connection* connection, const char* url, const char* method) const {
    const std::string* wanted = token                        ? &*token
                                : isCommandCall(url, method) ? &commandToken
                                                             : nullptr;
    if (wanted == nullptr) return true;
    const char* header = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Authorization");
    return header != nullptr && bearerMatches(header, *wanted);
  }

  static MHD_Result handle(void* self, MHD_Connection* connection, const char* url,
                           const char* method, const char* version, const char* upload,
                           size_t* uploadSize, void** state) {
    Impl& impl = *static_cast<Impl*>(self);
    auto* pending = static_cast<Connection*>(*state);
    if (pending == nullptr) {
      // First call: headers only. Refuse early what will be refused anyway.
      impl.guard->headerArrived(connection);
      if (const std::string bad = httpdoor::badFraming(connection, version); !bad.empty())
        return queueAnswer(connection, errorAnswer(400, bad));
      if (!impl.authorized(connection, url, method))
        return queueAnswer(connection, errorAnswer(401, "unauthorized"));
      if (const std::string bad = impl.guard->badEscape(connection); !bad.empty())
        return queueAnswer(connection, errorAnswer(400, "bad escape " + bad + " in the address"));
      const char* length =
          MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length");
      if (length != nullptr && std::strtoull(length, nullptr, 10) > impl.bodyLimit)
        return queueAnswer(
            connection, errorAnswer(413, "body over " + std::to_string(impl.bodyLimit) + " bytes"));
      *state = new Connection;
      return MHD_YES;
    }
    if (*uploadSize != 0) {
      if (pending->tooLarge || pending->body.size() + *uploadSize > impl.bodyLimit) {
        // Read on and dropped for the 413 at the body's end, but a body
        // without end (one endless chunk) is cut off by its bytes too, not
        // only by its deadline.
        pending->tooLarge = true;
        pending->dropped += *uploadSize;
        *uploadSize = 0;
        return pending->dropped > kDroppedBodiesOfLimit * impl.bodyLimit ? MHD_NO : MHD_YES;
      }
      pending->body.append(upload, *uploadSize);
      *uploadSize = 0;
      return MHD_YES;
    }
    impl.guard->bodyArrived(connection);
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

  static void completed(void* self, MHD_Connection* connection, void** state,
                        MHD_RequestTerminationCode) {
    delete static_cast<Connection*>(*state);
    *state = nullptr;
    static_cast<Impl*>(self)->guard->requestEnded(connection);
  }
};

std::unique_ptr<HttpEndpoint> HttpEndpoint::start(const std::string& agent, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->token = readBearerToken(error);
  if (!error.empty()) return nullptr;
  const auto port = numberSetting("AGENTFW_PORT", 0, 65535, defaultAgentPort(agent), error);
  const auto limit =
      numberSetting("AGENTFW_BODY_LIMIT", 1, 16 * 1024 * 1024, kDefaultBodyLimit, error);
  const auto header = numberSetting("AGENTFW_HEADER_SECONDS", 1, 300, 10, error);
  if (!port || !limit || !header) return nullptr;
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
  // Made before the listening starts, written once it does: a start that
  // cannot listen (another instance holds the port) leaves the token file
  // of the one running alone.
  if (!impl->token && (impl->commandToken = makeCommandToken(error)).empty()) return nullptr;
  httpdoor::DoorLimits limits;
  limits.headerDeadline = std::chrono::seconds(*header);
  limits.bodyDeadline = limits.headerDeadline;
  impl->guard = std::make_unique<httpdoor::DoorGuard>(limits);
  // A thread for each connection: one slow table never holds the others.
  impl->daemon = impl->guard->start(
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_THREAD_PER_CONNECTION | MHD_USE_POLL, &Impl::handle,
      impl.get(), &Impl::completed, impl.get(), reinterpret_cast<const sockaddr*>(&address));
  if (impl->daemon == nullptr) {
    error = "cannot listen on " + std::string(bind) + ":" + std::to_string(*port);
    return nullptr;
  }
  if (!impl->token) {
    if (!writeCommandToken(commandTokenPath(agent), impl->commandToken, error)) {
      impl->guard->stop();
      return nullptr;
    }
    impl->commandTokenFile = commandTokenPath(agent);
  }
  impl->port = impl->guard->port();
  if (!writePortFile(agent, impl->port, error)) {
    impl->guard->stop();
    std::remove(impl->commandTokenFile.c_str());
    return nullptr;
  }
  impl->portFile = agentFolder() + "/" + agent + ".port";
  return std::unique_ptr<HttpEndpoint>(new HttpEndpoint(std::move(impl)));
}

HttpEndpoint::HttpEndpoint(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

HttpEndpoint::~HttpEndpoint() {
  impl_->guard->stop();
  std::remove(impl_->portFile.c_str());
  if (!impl_->commandTokenFile.empty()) std::remove(impl_->commandTokenFile.c_str());
}

uint16_t HttpEndpoint::port() const { return impl_->port; }

}  // namespace agentfw

// agentfw-view: prints an agent's report table as aligned text, lists its
// tables or sends it an automation command.
#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "agentfw/agent_places.h"
#include "view/view_options.h"

namespace {

using agentfw::view::ViewOptions;

struct Reply {
  long status = 0;
  std::string body;
};

size_t appendBody(char* data, size_t size, size_t count, void* reply) {
  static_cast<Reply*>(reply)->body.append(data, size * count);
  return size * count;
}

std::string escaped(CURL* curl, const std::string& text) {
  std::unique_ptr<char, decltype(&curl_free)> out(
      curl_easy_escape(curl, text.c_str(), static_cast<int>(text.size())), curl_free);
  return out ? out.get() : "";
}

std::string jsonText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", c);
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

// The "error" text of an error answer, unescaped enough for a message.
std::string errorOf(const Reply& reply) {
  const std::string key = "\"error\":\"";
  const size_t start = reply.body.find(key);
  if (start == std::string::npos) return "HTTP " + std::to_string(reply.status);
  std::string text;
  for (size_t i = start + key.size(); i < reply.body.size() && reply.body[i] != '"'; ++i) {
    if (reply.body[i] == '\\' && i + 1 < reply.body.size()) ++i;
    text += reply.body[i];
  }
  return text;
}

// The option's file, else $AGENTFW_TOKEN_FILE, else the agent's command
// token, which only the agent's user can read.
std::string readToken(const ViewOptions& options) {
  std::string path = options.tokenFile;
  if (path.empty())
    if (const char* set = std::getenv("AGENTFW_TOKEN_FILE")) path = set;
  if (path.empty()) path = agentfw::commandTokenPath(options.agent);
  if (access(path.c_str(), R_OK) != 0) return {};
  std::ifstream file(path);
  std::string token;
  std::getline(file, token);
  while (!token.empty() && (token.back() == '\r' || token.back() == ' ')) token.pop_back();
  return token;
}

class Client {
 public:
  Client(std::string address, const std::string& token)
      : address_(std::move(address)), curl_(curl_easy_init()) {
    if (!token.empty())
      headers_ = curl_slist_append(headers_, ("Authorization: Bearer " + token).c_str());
  }
  ~Client() {
    curl_slist_free_all(headers_);
    curl_easy_cleanup(curl_);
  }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  CURL* handle() { return curl_; }

  // The reply; a status of 0 when no agent answered.
  Reply call(const std::string& path, const std::string* body, const char* accept) {
    Reply reply;
    curl_slist* headers = curl_slist_append(nullptr, accept);
    for (curl_slist* h = headers_; h; h = h->next) headers = curl_slist_append(headers, h->data);
    if (body) headers = curl_slist_append(headers, "Content-Type: application/json");
    const std::string url = "http://" + address_ + path;
    curl_easy_reset(curl_);
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT, 60L);
    if (body) {
      curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body->c_str());
      curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    }
    const CURLcode code = curl_easy_perform(curl_);
    if (code == CURLE_OK) curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(headers);
    return reply;
  }

 private:
  std::string address_;
  CURL* curl_;
  curl_slist* headers_ = nullptr;
};

int report(const Reply& reply, const std::string& address) {
  if (reply.status == 0) {
    std::fprintf(stderr, "agentfw-view: no agent at %s\n", address.c_str());
    return 1;
  }
  if (reply.status != 200) {
    std::fprintf(stderr, "agentfw-view: %s\n", errorOf(reply).c_str());
    return 1;
  }
  std::fwrite(reply.body.data(), 1, reply.body.size(), stdout);
  if (!reply.body.empty() && reply.body.back() != '\n') std::fputc('\n', stdout);
  std::fflush(stdout);
  return 0;
}

std::string tablePath(Client& client, const ViewOptions& options) {
  std::string path = "/tables/" + escaped(client.handle(), options.table);
  for (size_t i = 0; i < options.filters.size(); ++i)
    path += (i ? "&" : "?") + escaped(client.handle(), options.filters[i].first) + "=" +
            escaped(client.handle(), options.filters[i].second);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = agentfw::view::parseViewOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "agentfw-view: %s\n%s", error.c_str(), agentfw::view::kViewUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(agentfw::view::kViewUsage, stdout);
    return 0;
  }
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const std::string address = agentfw::view::agentAddress(*options);
  Client client(address, readToken(*options));
  int rc = 0;
  if (!options->command.empty()) {
    std::string body = "{\"command\":\"" + jsonText(options->command) + "\"";
    if (!options->commandTable.empty())
      body += ",\"table\":\"" + jsonText(options->commandTable) +
              "\",\"row\":" + std::to_string(options->commandRow);
    body += "}";
    rc = report(client.call("/commands", &body, "Accept: application/json"), address);
  } else if (options->listTables) {
    rc = report(client.call("/tables", nullptr, "Accept: application/json"), address);
  } else if (options->listSubnodes) {
    rc = report(client.call("/subnodes", nullptr, "Accept: text/plain"), address);
  } else {
    const std::string path = tablePath(client, *options);
    for (;;) {
      if (options->watchSeconds) {
        const time_t now = time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S UTC", std::gmtime(&now));
        std::printf("--- %s %s\n", options->table.c_str(), stamp);
      }
      rc = report(client.call(path, nullptr, "Accept: text/plain"), address);
      if (rc != 0 || options->watchSeconds == 0) break;
      sleep(options->watchSeconds);
    }
  }
  curl_global_cleanup();
  return rc;
}

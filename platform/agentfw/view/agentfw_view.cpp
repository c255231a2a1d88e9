// agentfw-view: prints an agent's report table as aligned text, lists its
// tables or sends it an automation command.
#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "agentfw/agent_places.h"
#include "view/answer_check.h"
#include "view/default_columns.h"
#include "view/json_tree.h"
#include "view/view_options.h"

namespace {

using agentfw::view::AgentPlace;
using agentfw::view::AskedFor;
using agentfw::view::ViewOptions;

// The most an answer may hold: far above any table's, and a peer that
// sends without end is cut off there instead of filling the memory.
constexpr size_t kMaxReplyBytes = 64 * 1024 * 1024;
constexpr long kAnswerSeconds = 60;

struct Reply {
  long status = 0;
  std::string contentType;
  std::string body;
  bool tooLarge = false;
  // The status came but the body ended before its promised end.
  bool cutShort = false;
  // Without an answer: whether the agent took the connection, and whether
  // the wait for its answer ran out.
  bool connected = false;
  bool timedOut = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* out) {
  auto* reply = static_cast<Reply*>(out);
  if (size * count > kMaxReplyBytes - reply->body.size()) {
    reply->tooLarge = true;
    return 0;  // ends the transfer
  }
  reply->body.append(data, size * count);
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

// A member of the agent's JSON answer, an object whose other members (an
// agent of another version may add any) are passed over; none when the
// answer is not one or lacks it.
std::optional<agentfw::view::JsonNode> member(const std::string& body, const std::string& name) {
  const auto answer = agentfw::view::parseJson(body);
  const agentfw::view::JsonNode* found = answer ? answer->member(name) : nullptr;
  if (!found) return std::nullopt;
  return *found;
}

std::optional<std::string> textMember(const std::string& body, const std::string& name) {
  const auto value = member(body, name);
  if (!value || value->kind != agentfw::view::JsonNode::Kind::Text) return std::nullopt;
  return value->text;
}

std::optional<long> numberMember(const std::string& body, const std::string& name) {
  const auto value = member(body, name);
  if (!value || value->kind != agentfw::view::JsonNode::Kind::Number || !value->integer)
    return std::nullopt;
  return static_cast<long>(value->number);
}

// The "error" text of an error answer.
std::string errorOf(const Reply& reply) {
  return textMember(reply.body, "error").value_or("HTTP " + std::to_string(reply.status));
}

// The agent takes no longer token.
constexpr size_t kMaxToken = 4096;

// The option's file, else $AGENTFW_TOKEN_FILE, else the agent's command
// token, which only the agent's user can read. Only a file named by the
// option must be there; nullopt, with the reason, when it cannot be read or
// a token is longer than the agent takes.
std::optional<std::string> readToken(const ViewOptions& options, std::string& error) {
  std::string path = options.tokenFile;
  if (path.empty())
    if (const char* set = std::getenv("AGENTFW_TOKEN_FILE")) path = set;
  if (path.empty()) path = agentfw::commandTokenPath(options.agent);
  std::error_code ignored;
  std::ifstream file;
  if (access(path.c_str(), R_OK) == 0 && std::filesystem::is_regular_file(path, ignored))
    file.open(path);
  std::string token;
  for (int c; file && (c = file.get()) != EOF && c != '\n' && token.size() <= kMaxToken;)
    token.push_back(static_cast<char>(c));
  if (!options.tokenFile.empty() && (!file.is_open() || file.bad())) {
    error = "cannot read the token file " + path;
    return std::nullopt;
  }
  if (token.size() > kMaxToken) {
    error = "the token file " + path + " holds more than " + std::to_string(kMaxToken) + " bytes";
    return std::nullopt;
  }
  while (!token.empty() && (token.back() == '\r' || token.back() == ' ')) token.pop_back();
  return token;
}

class Client {
 public:
  // An empty address is no agent to call: every call is unanswered.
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
  Reply call(const std::string& path, const std::string* body, const char* accept,
             const std::string& columns = {}) {
    Reply reply;
    if (address_.empty()) return reply;
    curl_slist* headers = curl_slist_append(nullptr, accept);
    if (!columns.empty()) headers = curl_slist_append(headers, ("X-Columns: " + columns).c_str());
    for (curl_slist* h = headers_; h; h = h->next) headers = curl_slist_append(headers, h->data);
    if (body) headers = curl_slist_append(headers, "Content-Type: application/json");
    const std::string url = "http://" + address_ + path;
    curl_easy_reset(curl_);
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT, kAnswerSeconds);
    if (body) {
      curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body->c_str());
      curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    }
    const CURLcode code = curl_easy_perform(curl_);
    long status = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    if (code == CURLE_OK) {
      reply.status = status;
      const char* type = nullptr;
      curl_easy_getinfo(curl_, CURLINFO_CONTENT_TYPE, &type);
      if (type) reply.contentType = type;
    } else {
      reply.cutShort = status != 0 && !reply.tooLarge;
    }
    curl_off_t connectMicros = 0;
    curl_easy_getinfo(curl_, CURLINFO_CONNECT_TIME_T, &connectMicros);
    reply.connected = connectMicros > 0;
    reply.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    curl_slist_free_all(headers);
    return reply;
  }

 private:
  std::string address_;
  CURL* curl_;
  curl_slist* headers_ = nullptr;
};

// A failure said on standard error, or 0 when the reply is a success of
// the kind asked for.
int failure(const Reply& reply, const AgentPlace& place, AskedFor asked) {
  const std::string& address = place.address;
  if (reply.tooLarge) {
    std::fprintf(stderr, "agentfw-view: the answer from %s passes %zu bytes\n", address.c_str(),
                 kMaxReplyBytes);
    return 1;
  }
  if (reply.cutShort) {
    std::fprintf(stderr, "agentfw-view: the agent at %s stopped in the middle of its answer\n",
                 address.c_str());
    return 1;
  }
  if (reply.status == 0) {
    // An agent that takes the connection and closes it is there: busy with
    // as many connections as it takes, not gone.
    if (!reply.connected)
      std::fprintf(stderr, "agentfw-view: %s\n", agentfw::view::noAgentWords(place).c_str());
    else if (reply.timedOut)
      std::fprintf(stderr, "agentfw-view: the agent at %s did not answer within %ld seconds\n",
                   address.c_str(), kAnswerSeconds);
    else
      std::fprintf(stderr,
                   "agentfw-view: the agent at %s closed the connection without an answer "
                   "(it may hold as many connections as it takes)\n",
                   address.c_str());
    return 1;
  }
  if (reply.status != 200) {
    std::fprintf(stderr, "agentfw-view: %s\n", agentfw::view::shownWords(errorOf(reply)).c_str());
    return 1;
  }
  if (const auto why = agentfw::view::notAsked(asked, reply.contentType, reply.body)) {
    std::fprintf(stderr, "agentfw-view: the answer from %s is not %s: %s\n", address.c_str(),
                 agentfw::view::askedForWords(asked), why->c_str());
    return 1;
  }
  return 0;
}

// The reply printed when it is a success of the kind asked for.
int report(const Reply& reply, const AgentPlace& place, AskedFor asked) {
  if (const int rc = failure(reply, place, asked)) return rc;
  std::fwrite(reply.body.data(), 1, reply.body.size(), stdout);
  if (!reply.body.empty() && reply.body.back() != '\n') std::fputc('\n', stdout);
  std::fflush(stdout);
  return 0;
}

// A command's answer: its words on standard output when its result is 0,
// else on standard error with the result, and a failure.
int reportCommand(const Reply& reply, const AgentPlace& place) {
  if (const int rc = failure(reply, place, AskedFor::Command)) return rc;
  const std::optional<long> result = numberMember(reply.body, "result");
  if (!result) {
    std::fprintf(stderr, "agentfw-view: the agent's answer holds no result: %s\n",
                 agentfw::view::shownWords(reply.body).c_str());
    return 1;
  }
  std::string words = textMember(reply.body, "text").value_or("");
  if (words.empty()) words = textMember(reply.body, "message").value_or("");
  words = agentfw::view::shownWords(words);
  if (*result == 0) {
    std::printf("%s\n", words.empty() ? "done" : words.c_str());
    return 0;
  }
  std::fprintf(stderr, "agentfw-view: the command failed: %s (result %ld)\n",
               words.empty() ? "no reason given" : words.c_str(), *result);
  return 1;
}

std::string tablePath(Client& client, const ViewOptions& options) {
  std::string path = "/tables/" + escaped(client.handle(), options.table);
  for (size_t i = 0; i < options.filters.size(); ++i)
    path += (i ? "&" : "?") + escaped(client.handle(), options.filters[i].first) + "=" +
            escaped(client.handle(), options.filters[i].second);
  return path;
}

// The columns named, every column (none named to the agent), or the
// table's key and count columns as the agent lists them; every column when
// the list does not hold the table, so the agent's answer says why. Without
// them, the reply that had none.
std::optional<std::string> columnsToShow(Client& client, const ViewOptions& options,
                                         Reply& tables) {
  if (!options.columns.empty() || options.allColumns) return options.columns;
  tables = client.call("/tables", nullptr, "Accept: application/json");
  if (tables.status != 200 ||
      agentfw::view::notAsked(AskedFor::TableList, tables.contentType, tables.body))
    return std::nullopt;
  return agentfw::view::keyAndCountColumns(tables.body, options.table).value_or("");
}

// No agent answered: none listens, it closed or ended without an answer,
// or gave none in time. Not an answer too large, which came from a peer.
bool agentAway(const Reply& reply) { return reply.status == 0 && !reply.tooLarge; }

// The table, once or every `watchSeconds`. A watcher whose agent is away
// says so once and looks again at every turn, at the address the agent's
// port file names then (a restarted agent may listen elsewhere), until the
// agent is back or the watcher is interrupted.
int showTable(const ViewOptions& options, const std::string& token) {
  std::optional<std::string> columns;
  bool away = false;
  for (;;) {
    const AgentPlace place = agentfw::view::agentPlace(options);
    Client client(place.address, token);
    Reply reply;
    AskedFor asked = AskedFor::TableList;
    if (!columns) columns = columnsToShow(client, options, reply);
    if (columns) {
      asked = AskedFor::Text;
      reply = client.call(tablePath(client, options), nullptr, "Accept: text/plain", *columns);
    }
    if (options.watchSeconds != 0 && agentAway(reply)) {
      if (!away) {
        failure(reply, place, asked);
        std::fprintf(stderr, "agentfw-view: watching on until the agent answers\n");
      }
      away = true;
    } else {
      away = false;
      if (options.watchSeconds && columns) {
        const time_t now = time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S UTC", std::gmtime(&now));
        std::printf("--- %s %s\n", options.table.c_str(), stamp);
      }
      if (const int rc = report(reply, place, asked); rc != 0 || options.watchSeconds == 0)
        return rc;
    }
    sleep(options.watchSeconds);
  }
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
  const AgentPlace place = agentfw::view::agentPlace(*options);
  std::string tokenError;
  const std::optional<std::string> token = readToken(*options, tokenError);
  if (!token) {
    std::fprintf(stderr, "agentfw-view: %s\n", tokenError.c_str());
    curl_global_cleanup();
    return 1;
  }
  Client client(place.address, *token);
  int rc = 0;
  if (!options->command.empty()) {
    std::string body = "{\"command\":\"" + jsonText(options->command) + "\"";
    if (!options->commandTable.empty())
      body += ",\"table\":\"" + jsonText(options->commandTable) +
              "\",\"row\":" + std::to_string(options->commandRow);
    body += "}";
    rc = reportCommand(client.call("/commands", &body, "Accept: application/json"), place);
  } else if (options->listTables) {
    rc = report(client.call("/tables", nullptr, "Accept: application/json"), place,
                AskedFor::TableList);
  } else if (options->listSubnodes) {
    rc = report(client.call("/subnodes", nullptr, "Accept: text/plain"), place, AskedFor::Text);
  } else {
    rc = showTable(*options, *token);
  }
  curl_global_cleanup();
  return rc;
}

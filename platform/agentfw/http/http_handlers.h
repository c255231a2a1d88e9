// The endpoint's answers, apart from the HTTP server: one call in (method,
// path, query members in order, body, a few headers), one answer out.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace agentfw {

struct HttpCall {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
  std::string body;
  bool wantsText = false;  // Accept: text/plain
  std::string columns;     // X-Columns: the columns a table view shows, by name
};

struct HttpAnswer {
  unsigned status = 200;
  std::string contentType = "application/json";
  std::string body;
};

// Bounds of a call's query.
inline constexpr size_t kMaxFilters = 32;
inline constexpr size_t kMaxFilterValue = 1024;

// The header that names the columns of a table view, comma-separated.
inline constexpr const char* kColumnsHeader = "X-Columns";
inline constexpr size_t kMaxColumnsHeader = 4096;

// GET /tables, GET /tables/<name>?<column>[:<operator>]=<value>...,
// GET /metrics, GET /subnodes, POST /commands.
HttpAnswer answerCall(const HttpCall& call);

// {"error":"<text>"} with the text escaped.
HttpAnswer errorAnswer(unsigned status, const std::string& text);

}  // namespace agentfw

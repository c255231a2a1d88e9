// The exchange's HTTP client: one POST of the text per call over libcurl,
// on a connection of its own, never through a proxy of the environment.
#pragma once

#include <string>
#include <string_view>

#include "exchange/http_connections.h"

namespace hoz {

class CurlPoster : public InflightPoster {
 public:
  // libcurl's global state is counted: each poster takes it and gives it
  // back, so an agent that stops its exchange leaves nothing of it behind.
  CurlPoster();
  ~CurlPoster() override;
  CurlPoster(const CurlPoster&) = delete;
  CurlPoster& operator=(const CurlPoster&) = delete;
  // 0 for a 2xx answer; the HTTP status for another answer; -1 when no
  // answer came (no connection, time-out).
  int Post(const std::string& uri, const std::string& proxy, std::string_view body) override;
};

}  // namespace hoz

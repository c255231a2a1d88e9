// In-flight records sent from one agent to another on loopback: the
// exchange's sending side (the XML form written, one libcurl POST per text
// through the connection queue) to the exchange's listener, which reads
// each text back; beside it a plain libcurl loop posting the same text to
// the same listener (the floor). The row's time is the time per record.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comparison.h"
#include "exchange/curl_poster.h"
#include "exchange/http_connections.h"
#include "exchange/inflight_server.h"
#include "exchange/inflight_xml.h"
#include "hozbase/record_types.h"

namespace {

// Both rows send this one record, so they post the same text. The buffer starts zeroed, and
// whatever is not set here stays zero.
std::vector<unsigned char> sampleRecord() {
  std::vector<unsigned char> record(hoz::kInflightRecordBytes, 0);
  record[0] = 4;
  record[28] = 5;
  std::strcpy(reinterpret_cast<char*>(record.data() + 52), "PAYROLL.SERVICE");
  std::strcpy(reinterpret_cast<char*>(record.data() + 185), "PayrollComponent");
  std::strcpy(reinterpret_cast<char*>(record.data() + 318), "Q1@QM1@NET1@MSMQ");
  std::strcpy(reinterpret_cast<char*>(record.data() + 584), "1.2.3");
  std::strcpy(reinterpret_cast<char*>(record.data() + 860), "TELLER");
  return record;
}

struct Listener {
  Listener() {
    hoz::InflightServerOptions options;
    options.bindAddress = "127.0.0.1";
    // The callback keeps this, so the object must stay at one address while the server runs. Only
    // a text that parses back into a record is counted.
    options.deliver = [this](std::string_view text) {
      std::vector<unsigned char> record(hoz::kInflightRecordBytes);
      std::vector<unsigned char> workflow;
      hoz::ExtraInflight extra;
      if (hoz::XML2Inflight(text.data(), text.size(), record, extra, workflow)) ++read;
    };
    std::string error;
    // A failed start shows as a null server; both benchmarks test for that before they call
    // catcher(), which dereferences it.
    server = hoz::InflightServer::Start(options, error);
  }
  std::string catcher() const { return "http://127.0.0.1:" + std::to_string(server->Port()); }
  std::unique_ptr<hoz::InflightServer> server;
  std::atomic<long> read{0};
};

Listener& listener() {
  static Listener made;
  return made;
}

void throughExchange(benchmark::State& state) {
  Listener& peer = listener();
  if (!peer.server) return state.SkipWithError("no listener");
  const std::vector<unsigned char> record = sampleRecord();
  hoz::ExtraInflight extra;
  hoz::CurlPoster poster;
  hoz::HttpClientConnections connections(poster);
  const std::string catcher = peer.catcher();
  // The listener is shared by both rows and its count never restarts, so each run looks at the
  // growth: with 100 read before and 50 iterations, read must reach 150.
  const long before = peer.read;
  for (auto _ : state) {
    // Each record needs a string of its own because the queue takes ownership of it. The XML is
    // therefore written inside the timed loop, while plainCurl writes it once beforehand.
    auto text = std::make_shared<std::string>();
    hoz::Inflight2XML(record, extra, {}, *text);
    connections.Send(std::move(text), catcher);
  }
  // Nothing waits between the loop and this check, so a text still queued or unread at this point
  // fails the row.
  if (peer.read - before != static_cast<long>(state.iterations()) ||
      connections.Queued(catcher) != 0)
    state.SkipWithError("records were not all read");
}

void plainCurl(benchmark::State& state) {
  Listener& peer = listener();
  if (!peer.server) return state.SkipWithError("no listener");
  hoz::ExtraInflight extra;
  std::string body;
  hoz::Inflight2XML(sampleRecord(), extra, {}, body);
  const std::string uri = peer.catcher() + "///quvo/inflight";
  const long before = peer.read;
  for (auto _ : state) {
    // A new handle for each POST means a new connection each time, since cleanup closes the one
    // the handle held.
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, uri.c_str());
    // libcurl keeps only the pointer, so body must outlive the transfer.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // Reports the whole answer as taken while dropping it; a smaller count would make libcurl
    // abort. The plus makes the lambda a plain function pointer, which a variadic call needs.
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION,
        +[](char*, size_t size, size_t count, void*) { return size * count; });
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
  }
  if (peer.read - before != static_cast<long>(state.iterations()))
    state.SkipWithError("records were not all read");
}

const bool registered = [] {
  benchmark::RegisterBenchmark("inflight/exchange", throughExchange)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("inflight/curl", plainCurl)->Unit(benchmark::kMicrosecond);
  bench::addComparison(
      "In-flight exchange: one record to another agent on loopback (peer: plain libcurl POST)",
      "inflight/exchange", "inflight/curl", bench::Quantity::Time);
  return true;
}();

}  // namespace

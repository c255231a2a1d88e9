/*
 * Delivers texts per catcher and keeps the ones that fail for later. Send first drains the older
 * texts through resend, posts the new one only if that left Result at 0, and queues it otherwise.
 * The posting itself happens in put, and sent turns its result into delivered or not. Public
 * methods take the lock and private ones expect it to be held; posts run under it, so other
 * callers wait for them.
 */
#include "exchange/http_connections.h"

#include <algorithm>

#include "agent/model_note.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {

// Result is the outcome of the latest attempt, and only 0 lets Send post a new text directly. The
// time in oldest has meaning only while the queue is non-empty.
struct HttpClientConnections::Connection {
  explicit Connection(std::string catcher) : HttpList(std::move(catcher)) {}
  std::string HttpList;
  int Result = 0;
  TimeValue oldest;
  std::deque<std::shared_ptr<const std::string>> queue;
};

HttpClientConnections::HttpClientConnections(InflightPoster& poster, HttpExchangeOptions options)
    : poster(poster), options(std::move(options)) {}

HttpClientConnections::~HttpClientConnections() = default;

// Matches the exact text, so two orderings of the same hosts are two connections. No method
// removes an entry, so the 257th distinct text gets null.
HttpClientConnections::Connection* HttpClientConnections::connectionFor(
    const std::string& catcher) {
  for (auto& connection : connections)
    if (connection->HttpList == catcher) return connection.get();
  if (connections.size() >= kMaxCatcherConnections) return nullptr;
  connections.push_front(std::make_unique<Connection>(catcher));
  return connections.front().get();
}

// With sendFails a new text counts as failed even after a successful post, gets queued, and goes
// out again on the next resend; resendFails fails both kinds, so nothing leaves the queue as sent.
bool HttpClientConnections::sent(int result, bool resending) const {
  if (options.resendFails || (!resending && options.sendFails)) return false;
  return result == 0;
}

// Tries the entries of the catcher text in turn until one takes the text.
// A text with no entry that may be contacted counts as sent, so it never
// waits in a queue.
int HttpClientConnections::put(Connection& connection, const std::string& text) {
  HOZ_NOTE("Attempting connection to %s", connection.HttpList.c_str());
  // A skipped entry leaves this value alone: if the first entry answers 503 and the second is not
  // an allowed peer, the caller still gets 503 and keeps the text.
  int result = 0;
  for (const std::string& entry : CatcherEntries(connection.HttpList)) {
    const std::string host = EntryHost(entry);
    HOZ_NOTE("Current Host = %s", host.c_str());
    const std::string address = options.resolve(host);
    if (!options.allowedPeers.empty() &&
        std::find(options.allowedPeers.begin(), options.allowedPeers.end(), address) ==
            options.allowedPeers.end()) {
      HOZ_ERROR_NOTE("Host %s is not an allowed peer", host.c_str());
      continue;
    }
    std::string proxy;
    if (proxies.empty()) {
      HOZ_NOTE("No proxies defined");
    } else if (const auto numbers = DottedAddress(address)) {
      HOZ_NOTE("Resolved Host = %s", address.c_str());
      // Without a matching proxy the text stays empty and the post goes directly to the catcher.
      if (const HttpProxy* chosen = ChooseProxy(proxies, *numbers)) {
        proxy = ProxyUri(*chosen);
        HOZ_NOTE("Proxy Uri = %s", proxy.c_str());
        if (options.fakeProxy) {
          HOZ_NOTE("Unit Test: %s", "http fake proxy");
          proxy.clear();
        }
      }
    } else {
      HOZ_NOTE("Unable to resolve proxy hosts ip address");
    }
    const std::string uri = InflightUri(entry);
    HOZ_NOTE("Uri = %s", uri.c_str());
    result = poster.Post(uri, proxy, text);
    if (result == 0) return 0;
    HOZ_NOTE("Post to %s returned %d", uri.c_str(), result);
  }
  return result;
}

// Works from the front and stops at the first failure, which keeps the texts in order. The empty
// case resets Result, so a failure left over from a queue that has since been dropped does not
// block the next Send.
void HttpClientConnections::resend(Connection& connection) {
  if (connection.queue.empty()) {
    connection.Result = 0;
    return;
  }
  while (!connection.queue.empty()) {
    connection.Result = put(connection, *connection.queue.front());
    if (!sent(connection.Result, true)) {
      // A test setting can reject a post that returned 0. Without the -1, Send would read the 0 as
      // a drained queue and post its new text ahead of the waiting ones.
      if (connection.Result == 0) connection.Result = -1;
      break;
    }
    connection.queue.pop_front();
  }
  if (connection.queue.empty()) return;
  const TimeValue now = options.clock();
  // A clock set back behind the oldest text restarts its ten minutes, so
  // the texts are neither dropped at once nor kept until the clock is back.
  if (CompareTime(now, connection.oldest) < 0) connection.oldest = now;
  // Exactly 600 seconds still keeps the queue; 601 drops all of it, younger texts included. Result
  // stays non-zero here, so a Send in progress queues its text instead of posting it.
  if (ElapsedSeconds(now, connection.oldest) > kInflightQueueSeconds) connection.queue.clear();
}

void HttpClientConnections::Send(std::shared_ptr<const std::string> text,
                                 const std::string& catcher) {
  if (!text) return;
  std::lock_guard<std::mutex> hold(lock);
  Connection* found = connectionFor(catcher);
  if (!found) {
    HOZ_ERROR_NOTE("No room for a connection to %s, text dropped", catcher.c_str());
    return;
  }
  Connection& connection = *found;
  resend(connection);
  bool delivered = false;
  // A non-zero Result means older texts failed just now, so the new one is not tried and joins the
  // queue behind them.
  if (connection.Result == 0) {
    connection.Result = put(connection, *text);
    delivered = sent(connection.Result, false);
    if (!delivered && connection.Result == 0) connection.Result = -1;
  }
  if (delivered) return;
  // With 1000 texts waiting it is the new one that is lost; the older ones keep their places.
  if (connection.queue.size() >= kMaxQueuedTexts) {
    HOZ_ERROR_NOTE("Queue for %s full, text dropped", catcher.c_str());
    return;
  }
  connection.queue.push_back(std::move(text));
  // Set only when the queue goes from empty to one text; later arrivals do not extend the time
  // limit.
  if (connection.queue.size() == 1) connection.oldest = options.clock();
}

void HttpClientConnections::Resend() {
  std::lock_guard<std::mutex> hold(lock);
  for (auto& connection : connections) resend(*connection);
}

void HttpClientConnections::AlterHttpProxies(std::vector<HttpProxy> table) {
  std::lock_guard<std::mutex> hold(lock);
  proxies = std::move(table);
}

void HttpClientConnections::Print() {
  std::lock_guard<std::mutex> hold(lock);
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  for (const auto& connection : connections) {
    HOZ_NOTE("HttpList = %s", connection->HttpList.c_str());
    HOZ_NOTE("Result = %d", connection->Result);
    TimePrint("Oldest data: %s", connection->oldest);
    HOZ_NOTE("NumItems = %zu", connection->queue.size());
  }
}

size_t HttpClientConnections::Queued(const std::string& catcher) {
  std::lock_guard<std::mutex> hold(lock);
  for (const auto& connection : connections)
    if (connection->HttpList == catcher) return connection->queue.size();
  return 0;
}

}  // namespace hoz

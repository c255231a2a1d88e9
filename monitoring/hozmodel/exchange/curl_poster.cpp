/*
 * Makes one blocking HTTP POST per call on a fresh libcurl handle and reduces the outcome to a
 * single integer. The handle and the header list sit in owning pointers, so each return path frees
 * them.
 */
#include "exchange/curl_poster.h"

#include <curl/curl.h>

#include <memory>

namespace hoz {
namespace {

// Returning the full byte count tells libcurl the data was consumed; a smaller number would abort
// the transfer, and with no callback the answer would go to stdout.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

CurlPoster::CurlPoster() { curl_global_init(CURL_GLOBAL_DEFAULT); }

CurlPoster::~CurlPoster() { curl_global_cleanup(); }

int CurlPoster::Post(const std::string& uri, const std::string& proxy, std::string_view body) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return -1;
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      curl_slist_append(nullptr, "Content-Type: text/xml"), curl_slist_free_all);
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, uri.c_str());
  // An empty proxy text keeps the environment's proxy settings out.
  curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
  // A redirect therefore comes back as its own status, for example 302, which the caller sees as a
  // failure.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 5L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  // libcurl keeps this pointer without copying, so body must live until the transfer ends. The
  // explicit size is needed because a string_view need not end in a zero byte.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
  if (curl_easy_perform(c) != CURLE_OK) return -1;
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  return status >= 200 && status < 300 ? 0 : static_cast<int>(status);
}

}  // namespace hoz

/*
 * Keeps the process-wide DNS name and fetches the server list published under it. One mutex covers
 * the name, the test resolver and the query itself, so a slow look-up also holds up calls that
 * only read or set the name.
 */
#include "dns_server_list.h"

#include <arpa/nameser.h>
#include <netinet/in.h>
#include <resolv.h>

#include <cstring>
#include <mutex>
#include <optional>

#include "testing_hooks.h"
#include "tevbkld/ldap_cext.h"

namespace tevbkld {
namespace {

constexpr int kAnswerBufferSize = 1000;

// Guards the DNS name and the resolver; look-ups run one at a time.
std::mutex& dnsLock() {
  // Not recursive: a resolver must not call back into the functions here that take this lock.
  static std::mutex lock;
  return lock;
}
std::optional<std::string> dnsName;  // under dnsLock
cext_txt_resolver testResolver = nullptr;

int systemResolver(const char* name, unsigned char* answer, int size) {
  return res_query(name, ns_c_in, ns_t_txt, answer, size);
}

// The caller must hold dnsLock.
std::string currentName() { return dnsName ? *dnsName : kDefaultDnsName; }

// Copies text into buffer when it fits with its NUL; else the size needed.
int copyOut(const std::string& text, char* buffer, int size) {
  // The size returned counts the NUL: "abc" in a buffer of 3 gives 4, and a null buffer simply
  // asks for the size.
  if (!buffer || size < 0 || text.size() >= static_cast<size_t>(size))
    return static_cast<int>(text.size()) + 1;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 0;
}

}  // namespace

std::optional<std::string> lookupServerList() {
  std::lock_guard<std::mutex> guard(dnsLock());
  uint8_t answer[kAnswerBufferSize];
  cext_txt_resolver resolver = testResolver ? testResolver : systemResolver;
  // The length reported can exceed the buffer, so it is capped below before the span is made.
  int length = resolver(currentName().c_str(), answer, sizeof answer);
  if (length <= 0) return std::nullopt;
  return serverListFromTxtAnswer(
      std::span<const uint8_t>(answer, std::min(length, kAnswerBufferSize)));
}

void forgetDnsName() {
  std::lock_guard<std::mutex> guard(dnsLock());
  dnsName.reset();
}

}  // namespace tevbkld

extern "C" {

void setDNSName(const char* name) {
  std::lock_guard<std::mutex> guard(tevbkld::dnsLock());
  if (name)
    tevbkld::dnsName = name;
  else
    tevbkld::dnsName.reset();
}

int getDNSName(char* buffer, int size) {
  std::lock_guard<std::mutex> guard(tevbkld::dnsLock());
  return tevbkld::copyOut(tevbkld::currentName(), buffer, size);
}

int getDNSServerListEntry(char* buffer, int size) {
  // Called without the lock, because lookupServerList takes it itself.
  auto list = tevbkld::lookupServerList();
  if (!list) return -1;
  return tevbkld::copyOut(*list, buffer, size);
}

void cext_set_txt_resolver_for_testing(cext_txt_resolver resolver) {
  std::lock_guard<std::mutex> guard(tevbkld::dnsLock());
  tevbkld::testResolver = resolver;
}

}  // extern "C"

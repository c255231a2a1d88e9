#include "connection/ds_ldap.h"

#include <cstring>
#include <new>
#include <string>

#include "file_store/connection.h"
#include "oslayer/ascii_text.h"
#include "tevbkld/ldap_cext.h"
#include "tevcpp/profiler.h"
#include "values/error_slot.h"
#include "values/tagged_memory.h"

namespace {

st_ldapcext* extension(const DS_LDAP* record) { return static_cast<st_ldapcext*>(record->handle); }
LDAP* client(const DS_LDAP* record) { return static_cast<LDAP*>(record->handle); }
bool isExtension(const DS_LDAP* record) { return record->kind == DS_KIND_CEXT; }

bool hasPrefix(const char* text, const char* prefix) {
  return text != nullptr && osl::asciiCaseCompareN(text, prefix, std::strlen(prefix)) == 0;
}

// Runs one client call between the start of its activity and the stop of
// "ldap32".
template <typename Call>
auto timed(const char* activity, Call call) {
  tev_start_activity(activity);
  auto result = call();
  tev_stop_activity("ldap32");
  return result;
}

template <typename Call>
void timedVoid(const char* activity, Call call) {
  tev_start_activity(activity);
  call();
  tev_stop_activity("ldap32");
}

DS_LDAP* makeRecord(int32_t kind, void* handle) {
  return new (allocTagged(sizeof(DS_LDAP))) DS_LDAP{kind, handle, {}};
}

// An asynchronous request's id, noted as awaited when it was sent.
int awaitAnswer(DS_LDAP* record, int messageId) {
  if (messageId != -1) record->awaited.insert(messageId);
  return messageId;
}

// No answer can come: said as the client says a failed wait.
int noAnswerComing(DS_LDAP* record, LDAPMessage** answer) {
  *answer = nullptr;
  int code = LDAP_NO_RESULTS_RETURNED;
  ldap_set_option(ds_client(record), LDAP_OPT_RESULT_CODE, &code);
  return -1;
}

void* openFileStore(const char* url, int32_t port) {
  auto* store = new FFConnection();
  DException* failure = nullptr;
  store->connect(url, port, &failure);
  if (failure == nullptr) return store;
  ErrorSlot(nullptr).put(failure);
  delete store;
  return nullptr;
}

// A server that takes the connection and never answers would otherwise
// hold the caller for ever: the bound covers the connect (network time-out)
// and every synchronous call's wait (operation time-out).
void boundWaits(LDAP* ld, int seconds) {
  const timeval limit{seconds, 0};
  const timeval* value = seconds > 0 ? &limit : nullptr;
  ldap_set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, value);
  ldap_set_option(ld, LDAP_OPT_TIMEOUT, value);
}

void* openClient(const char* host, int32_t port, int32_t timeoutSeconds) {
  LDAP* ld = ldap_init(host, port);
  if (ld == nullptr) return nullptr;
  int version = LDAP_VERSION3;
  ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
  // A referral names a server the directory's data chose: it is not
  // followed, as a server list does not follow it either.
  ldap_set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
  boundWaits(ld, timeoutSeconds);
  if (ldap_connect(ld) != LDAP_SUCCESS) {
    ldap_unbind_ext(ld, nullptr, nullptr);
    return nullptr;
  }
  return ld;
}

}  // namespace

DS_LDAP* ds_open(const char* url, int32_t port, int32_t timeoutSeconds) {
  if (hasPrefix(url, "DNS:")) {
    const char* name = std::strchr(url, ':') + 1;
    const char* slash = std::strchr(name, '/');
    const std::string dnsName = slash ? std::string(name, slash) : std::string(name);
    setDNSName(dnsName.c_str());
    st_ldapcext* handle = ldap_cext_open(nullptr, port, LDAP_CEXT_FAILOVER);
    return handle ? makeRecord(DS_KIND_CEXT, handle) : nullptr;
  }
  if (hasPrefix(url, "LDAP://")) {
    st_ldapcext* handle = ldap_cext_open(url, port, LDAP_CEXT_FAILOVER);
    return handle ? makeRecord(DS_KIND_CEXT, handle) : nullptr;
  }
  if (hasPrefix(url, "FILE:///")) {
    void* store = openFileStore(url, port);
    return store ? makeRecord(DS_KIND_FILE, store) : nullptr;
  }
  void* ld = openClient(url, port, timeoutSeconds);
  return ld ? makeRecord(DS_KIND_LDAP, ld) : nullptr;
}

int ds_close(DS_LDAP* record, std::string* detail) {
  switch (record->kind) {
    case DS_KIND_FILE: {
      auto* store = static_cast<FFConnection*>(record->handle);
      DException* failure = nullptr;
      store->disconnect(&failure);
      const int result = failure ? 1 : 0;
      if (failure && detail) *detail = failure->getDetail();
      ErrorSlot(nullptr).put(failure);
      delete store;
      return result;
    }
    case DS_KIND_CEXT:
      return ldap_cext_unbind(extension(record));
    default:
      return ds_classic_code(ldap_unbind(client(record)));
  }
}

void ds_free(DS_LDAP* record) {
  record->~DS_LDAP();
  freeTagged(record);
}

LDAP* ds_client(const DS_LDAP* record) {
  if (record == nullptr || record->kind == DS_KIND_FILE) return nullptr;
  return isExtension(record) ? extension(record)->ld : client(record);
}

#define DS_DISPATCH(activity, cextCall, clientCall) \
  timed(activity, [&] { return isExtension(record) ? cextCall : clientCall; })
// An asynchronous request: its id is awaited from then on.
#define DS_SEND(activity, cextCall, clientCall) \
  awaitAnswer(record, DS_DISPATCH(activity, cextCall, clientCall))

int ds_add(DS_LDAP* record, const char* dn, LDAPMod** mods) {
  return DS_SEND("ldap_add", ldap_cext_add(extension(record), dn, mods),
                 ldap_add(client(record), dn, mods));
}

int ds_add_s(DS_LDAP* record, const char* dn, LDAPMod** mods) {
  return ds_classic_code(DS_DISPATCH("ldap_add_s", ldap_cext_add_s(extension(record), dn, mods),
                                     ldap_add_s(client(record), dn, mods)));
}

const char* ds_err2string(int code) {
  return timed("ldap_err2string", [&] { return ldap_err2string(ds_client_code(code)); });
}

int ds_simple_bind(DS_LDAP* record, const char* dn, const char* password) {
  return DS_SEND("ldap_simple_bind", ldap_cext_simple_bind(extension(record), dn, password),
                 ldap_simple_bind(client(record), dn, password));
}

int ds_simple_bind_s(DS_LDAP* record, const char* dn, const char* password) {
  return ds_classic_code(
      DS_DISPATCH("ldap_simple_bind_s",
                  ldap_cext_simple_bind_s(extension(record), dn, password, LDAP_CEXT_FAILOVER),
                  ldap_simple_bind_s(client(record), dn, password)));
}

int ds_compare_s(DS_LDAP* record, const char* dn, const char* attribute, const char* value) {
  return ds_classic_code(
      DS_DISPATCH("ldap_compare_s",
                  ldap_cext_compare_s(extension(record), dn, attribute, value, LDAP_CEXT_FAILOVER),
                  ldap_compare_s(client(record), dn, attribute, value)));
}

// The client has no result cache: a direct connection accepts the call.
int ds_enable_cache(DS_LDAP* record, long timeout, long maxMemory) {
  return DS_DISPATCH("ldap_enable_cache",
                     ldap_cext_enable_cache(extension(record), timeout, maxMemory), 0);
}

void ds_disable_cache(DS_LDAP* record) {
  if (isExtension(record)) ldap_cext_disable_cache(extension(record));
}

int ds_delete(DS_LDAP* record, const char* dn) {
  return DS_SEND("ldap_delete", ldap_cext_delete(extension(record), dn),
                 ldap_delete(client(record), dn));
}

int ds_delete_s(DS_LDAP* record, const char* dn) {
  return ds_classic_code(DS_DISPATCH("ldap_delete_s", ldap_cext_delete_s(extension(record), dn),
                                     ldap_delete_s(client(record), dn)));
}

int ds_modify(DS_LDAP* record, const char* dn, LDAPMod** mods) {
  return DS_SEND("ldap_modify", ldap_cext_modify(extension(record), dn, mods),
                 ldap_modify(client(record), dn, mods));
}

int ds_modify_s(DS_LDAP* record, const char* dn, LDAPMod** mods) {
  return ds_classic_code(DS_DISPATCH("ldap_modify_s",
                                     ldap_cext_modify_s(extension(record), dn, mods),
                                     ldap_modify_s(client(record), dn, mods)));
}

int ds_modrdn2(DS_LDAP* record, const char* dn, const char* newRdn, int deleteOldRdn) {
  return DS_SEND("ldap_modrdn2", ldap_cext_modrdn2(extension(record), dn, newRdn, deleteOldRdn),
                 ldap_modrdn2(client(record), dn, newRdn, deleteOldRdn));
}

int ds_modrdn2_s(DS_LDAP* record, const char* dn, const char* newRdn, int deleteOldRdn) {
  return ds_classic_code(DS_DISPATCH(
      "ldap_modrdn2_s", ldap_cext_modrdn2_s(extension(record), dn, newRdn, deleteOldRdn),
      ldap_modrdn2_s(client(record), dn, newRdn, deleteOldRdn)));
}

int ds_search(DS_LDAP* record, const char* base, int scope, const char* filter, char** attributes,
              int namesOnly) {
  return DS_SEND("ldap_search",
                 ldap_cext_search(extension(record), base, scope, filter, attributes, namesOnly,
                                  LDAP_CEXT_FAILOVER),
                 ldap_search(client(record), base, scope, filter, attributes, namesOnly));
}

int ds_search_s(DS_LDAP* record, const char* base, int scope, const char* filter, char** attributes,
                int namesOnly, LDAPMessage** answer) {
  return ds_classic_code(DS_DISPATCH(
      "ldap_search_s",
      ldap_cext_search_s(extension(record), base, scope, filter, attributes, namesOnly, answer,
                         LDAP_CEXT_FAILOVER),
      ldap_search_s(client(record), base, scope, filter, attributes, namesOnly, answer)));
}

int ds_msgfree(LDAPMessage* message) {
  return timed("ldap_msgfree", [&] { return ldap_msgfree(message); });
}

int ds_result(DS_LDAP* record, int messageId, int all, struct timeval* timeout,
              LDAPMessage** answer) {
  if (messageId == -1 && record->awaited.empty()) {
    if (timeout == nullptr) return noAnswerComing(record, answer);
    *answer = nullptr;
    return 0;
  }
  if (messageId != -1 && record->awaited.count(messageId) == 0)
    return noAnswerComing(record, answer);
  const int type = DS_DISPATCH("ldap_result",
                               ldap_cext_result(extension(record), messageId, all, timeout, answer),
                               ldap_result(client(record), messageId, all, timeout, answer));
  if (type > 0 && *answer != nullptr)
    record->awaited.erase(messageId == -1 ? ldap_msgid(*answer) : messageId);
  else if (type == -1)
    record->awaited.erase(messageId);  // the request is over: its connection failed
  return type;
}

int ds_result2error(DS_LDAP* record, LDAPMessage* answer, int freeIt) {
  return ds_classic_code(DS_DISPATCH("ldap_result2error",
                                     ldap_cext_result2error(extension(record), answer, freeIt),
                                     ldap_result2error(client(record), answer, freeIt)));
}

int ds_count_entries(DS_LDAP* record, LDAPMessage* answer) {
  return DS_DISPATCH("ldap_count_entries", ldap_cext_count_entries(extension(record), answer),
                     ldap_count_entries(client(record), answer));
}

LDAPMessage* ds_first_entry(DS_LDAP* record, LDAPMessage* answer) {
  return DS_DISPATCH("ldap_first_entry", ldap_cext_first_entry(extension(record), answer),
                     ldap_first_entry(client(record), answer));
}

LDAPMessage* ds_next_entry(DS_LDAP* record, LDAPMessage* entry) {
  return DS_DISPATCH("ldap_next_entry", ldap_cext_next_entry(extension(record), entry),
                     ldap_next_entry(client(record), entry));
}

char* ds_get_dn(DS_LDAP* record, LDAPMessage* entry) {
  return DS_DISPATCH("ldap_get_dn", ldap_cext_get_dn(extension(record), entry),
                     ldap_get_dn(client(record), entry));
}

char* ds_first_attribute(DS_LDAP* record, LDAPMessage* entry, BerElement** position) {
  return DS_DISPATCH("ldap_first_attribute",
                     ldap_cext_first_attribute(extension(record), entry, position),
                     ldap_first_attribute(client(record), entry, position));
}

char* ds_next_attribute(DS_LDAP* record, LDAPMessage* entry, BerElement* position) {
  return DS_DISPATCH("ldap_next_attribute",
                     ldap_cext_next_attribute(extension(record), entry, position),
                     ldap_next_attribute(client(record), entry, position));
}

struct berval** ds_get_values_len(DS_LDAP* record, LDAPMessage* entry, const char* attribute) {
  return DS_DISPATCH("ldap_get_values_len",
                     ldap_cext_get_values_len(extension(record), entry, attribute),
                     ldap_get_values_len(client(record), entry, attribute));
}

void ds_value_free_len(struct berval** values) {
  timedVoid("ldap_value_free_len", [&] { ldap_value_free_len(values); });
}

void ds_memfree(void* memory) {
  timedVoid("ldap_memfree", [&] { ldap_memfree(memory); });
}

void ds_set_operation_timeout(DS_LDAP* record, int seconds) {
  if (record->kind == DS_KIND_LDAP) boundWaits(client(record), seconds);
}

// Only a server list has an idle timer.
int ds_set_timeout(DS_LDAP* record, int seconds) {
  if (!isExtension(record)) return 0;
  return timed("ldap_set_timeout",
               [&] { return ldap_cext_set_timeout(extension(record), seconds); });
}

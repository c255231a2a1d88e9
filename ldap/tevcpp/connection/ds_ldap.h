// The back end of a DConnection, chosen by its URL, and the per-operation
// wrappers that send each LDAP call to the right form and time it.
#pragma once

#include <ldap.h>

#include <cstdint>
#include <set>
#include <string>

#include "connection/ldap_codes.h"

// Kinds of connection record.
inline constexpr int32_t DS_KIND_LDAP = 1;  // the LDAP client, one server
inline constexpr int32_t DS_KIND_CEXT = 2;  // an extension handle (server list)
inline constexpr int32_t DS_KIND_FILE = 3;  // the LDIF file store

struct DS_LDAP {
  int32_t kind;
  void* handle;  // LDAP*, st_ldapcext* or FFConnection*
  // Ids of the requests sent on this connection whose answers were not
  // collected yet: a wait for any other id could never end.
  std::set<int> awaited;
};

// Opens the back end a URL names; null when it cannot be opened. A direct
// connection bounds its connect and every answer by timeoutSeconds (0: no
// bound).
DS_LDAP* ds_open(const char* url, int32_t port, int32_t timeoutSeconds = 0);
// Closes and frees the back end (not the record); 0 or an error code.
int ds_close(DS_LDAP* record, std::string* detail = nullptr);
void ds_free(DS_LDAP* record);
// The client connection in use (for a server list, the handle's current
// one); null for the file store.
LDAP* ds_client(const DS_LDAP* record);

int ds_add(DS_LDAP* record, const char* dn, LDAPMod** mods);
int ds_add_s(DS_LDAP* record, const char* dn, LDAPMod** mods);
const char* ds_err2string(int code);
int ds_simple_bind(DS_LDAP* record, const char* dn, const char* password);
int ds_simple_bind_s(DS_LDAP* record, const char* dn, const char* password);
int ds_compare_s(DS_LDAP* record, const char* dn, const char* attribute, const char* value);
int ds_enable_cache(DS_LDAP* record, long timeout, long maxMemory);
void ds_disable_cache(DS_LDAP* record);
int ds_delete(DS_LDAP* record, const char* dn);
int ds_delete_s(DS_LDAP* record, const char* dn);
int ds_modify(DS_LDAP* record, const char* dn, LDAPMod** mods);
int ds_modify_s(DS_LDAP* record, const char* dn, LDAPMod** mods);
int ds_modrdn2(DS_LDAP* record, const char* dn, const char* newRdn, int deleteOldRdn);
int ds_modrdn2_s(DS_LDAP* record, const char* dn, const char* newRdn, int deleteOldRdn);
int ds_search(DS_LDAP* record, const char* base, int scope, const char* filter, char** attributes,
              int namesOnly);
int ds_search_s(DS_LDAP* record, const char* base, int scope, const char* filter, char** attributes,
                int namesOnly, LDAPMessage** answer);
int ds_msgfree(LDAPMessage* message);
// The answer of a request sent on this connection (messageId -1: of any).
// An id this connection does not await (never sent, or its answer already
// taken) gives -1 at once, with LDAP_NO_RESULTS_RETURNED as the client's
// result code; -1 with nothing awaited gives 0 at once when the wait is
// bounded, and that -1 when it is not.
int ds_result(DS_LDAP* record, int messageId, int all, struct timeval* timeout,
              LDAPMessage** answer);
int ds_result2error(DS_LDAP* record, LDAPMessage* answer, int freeIt);
int ds_count_entries(DS_LDAP* record, LDAPMessage* answer);
LDAPMessage* ds_first_entry(DS_LDAP* record, LDAPMessage* answer);
LDAPMessage* ds_next_entry(DS_LDAP* record, LDAPMessage* entry);
char* ds_get_dn(DS_LDAP* record, LDAPMessage* entry);
char* ds_first_attribute(DS_LDAP* record, LDAPMessage* entry, BerElement** position);
char* ds_next_attribute(DS_LDAP* record, LDAPMessage* entry, BerElement* position);
struct berval** ds_get_values_len(DS_LDAP* record, LDAPMessage* entry, const char* attribute);
void ds_value_free_len(struct berval** values);
void ds_memfree(void* memory);
int ds_set_timeout(DS_LDAP* record, int seconds);
// The bound of a direct connection's connect and answers (0: none); other
// kinds keep their own.
void ds_set_operation_timeout(DS_LDAP* record, int seconds);

/* LDAP client extensions: a thread-safe handle over the OpenLDAP client with
 * a list of servers (given, or read from a DNS TXT record), fail-over to the
 * next server, change detection and an idle time-out.
 *
 * Result codes are the classic LDAP C API codes: the negative client codes
 * of OpenLDAP are returned as 0x51 (server down), 0x52, ... 0x61.
 * Texts handed out by this library are freed with ldap_cext_SLfree.
 */
#ifndef TEVBKLD_LDAP_CEXT_H
#define TEVBKLD_LDAP_CEXT_H

#include <ldap.h>
#include <pthread.h>
#include <stdint.h>

#include "tevbkld_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Option bits of ldap_cext_open and of the operations. */
#define LDAP_CEXT_FAILOVER \
  1                        /* open: try the next server; operation: move when the server is lost */
#define LDAP_CEXT_RECORD 2 /* ldap_cext_search: record the search for re-issue after a move */
/* open: every connection the handle makes (the first and each after a move)
 * runs StartTLS and checks the server's certificate before anything else is
 * sent; a server that refuses TLS or whose certificate is not trusted counts
 * as unreachable, so nothing ever goes to it in the clear. */
#define LDAP_CEXT_STARTTLS 4

/* One recorded asynchronous search; the texts are the handle's own copies. */
typedef struct st_cextsearch {
  int msgid; /* the id the caller was given */
  char* base;
  int scope;
  char* filter;
  char** attrs; /* null-terminated, or null for all attributes */
  int attrsonly;
  struct st_cextsearch* next;
  struct st_cextsearch* prev;
} st_cextsearch;

struct cext_private;

/* The extension handle. Callers may read last_mods after
 * ldap_cext_is_changed; every other field belongs to the library. */
typedef struct st_ldapcext {
  st_cextsearch* searches;
  pthread_mutex_t mutex; /* recursive */
  int from_dns;
  char* servers;
  char* credentials; /* never traced or handed out */
  char* bind_dn;
  int bind_method;
  LDAP* ld;
  int32_t last_mods;
  uint32_t flags;
  pthread_cond_t cond;
  pthread_t timer_thread; /* 0 while no timer runs */
  int idle_seconds;
  int cancel;
  int free_on_exit;
  struct cext_private* priv; /* state of this implementation */
} st_ldapcext;

/* Opening, closing and the server list. */
TEVBKLD_EXPORT st_ldapcext* ldap_cext_open(const char* servers, int port, uint32_t flags);
/* ldap_cext_open whose TLS connections trust the CA certificates of the PEM
 * file ca_file (null or empty: the system's trusted CAs). */
TEVBKLD_EXPORT st_ldapcext* ldap_cext_open_tls(const char* servers, int port, uint32_t flags,
                                               const char* ca_file);
TEVBKLD_EXPORT int ldap_cext_unbind(st_ldapcext* h);
TEVBKLD_EXPORT int ldap_cext_unbind_s(st_ldapcext* h);
TEVBKLD_EXPORT void ldap_cext_set_servers(st_ldapcext* h, const char* servers);
TEVBKLD_EXPORT char* ldap_cext_get_servers(st_ldapcext* h);
TEVBKLD_EXPORT char* ldap_cext_get_server(st_ldapcext* h);
TEVBKLD_EXPORT void ldap_cext_SLfree(char* text);

/* The DNS name whose TXT record lists the servers (process-wide). The get
 * calls return 0 when the text was copied, else the size needed; the list
 * call returns -1 when DNS gives no list. */
TEVBKLD_EXPORT void setDNSName(const char* name);
TEVBKLD_EXPORT int getDNSName(char* buffer, int size);
TEVBKLD_EXPORT int getDNSServerListEntry(char* buffer, int size);

/* Binds; a successful synchronous bind is kept for re-binds after a move. */
TEVBKLD_EXPORT int ldap_cext_bind_s(st_ldapcext* h, const char* dn, const char* credentials,
                                    int method, uint32_t options);
TEVBKLD_EXPORT int ldap_cext_simple_bind_s(st_ldapcext* h, const char* dn, const char* password,
                                           uint32_t options);
TEVBKLD_EXPORT int ldap_cext_bind(st_ldapcext* h, const char* dn, const char* credentials,
                                  int method);
TEVBKLD_EXPORT int ldap_cext_simple_bind(st_ldapcext* h, const char* dn, const char* password);

/* Operations that move to another server with LDAP_CEXT_FAILOVER. */
TEVBKLD_EXPORT int ldap_cext_compare_s(st_ldapcext* h, const char* dn, const char* attr,
                                       const char* value, uint32_t options);
TEVBKLD_EXPORT int ldap_cext_search_s(st_ldapcext* h, const char* base, int scope,
                                      const char* filter, char** attrs, int attrsonly,
                                      LDAPMessage** res, uint32_t options);
TEVBKLD_EXPORT int ldap_cext_search_st(st_ldapcext* h, const char* base, int scope,
                                       const char* filter, char** attrs, int attrsonly,
                                       struct timeval* timeout, LDAPMessage** res,
                                       uint32_t options);
/* Message id or -1. With LDAP_CEXT_RECORD | LDAP_CEXT_FAILOVER the search is
 * re-issued after a move; ldap_cext_result and ldap_cext_abandon then take
 * the id given here. The record lasts until a bind, the search's abandon,
 * ldap_cext_result handing out its answer's last message, or
 * ldap_cext_msgdelete deleting an answer that held it. */
TEVBKLD_EXPORT int ldap_cext_search(st_ldapcext* h, const char* base, int scope, const char* filter,
                                    char** attrs, int attrsonly, uint32_t options);
TEVBKLD_EXPORT int ldap_cext_abandon(st_ldapcext* h, int msgid);

/* 1 when the server's modification count changed since the last call (or
 * the handle moved to another server), 0 when not, else an LDAP code. */
TEVBKLD_EXPORT int ldap_cext_is_changed(st_ldapcext* h);

/* Idle time-out in seconds (at least 30); 0 ends the timer; negative: 89. */
TEVBKLD_EXPORT int ldap_cext_set_timeout(st_ldapcext* h, int seconds);

#ifdef __cplusplus
}
#endif

#include "tevbkld/ldap_cext_passthrough.h"

#endif

/* The LDAP client calls offered through an extension handle.
 *
 * Locked calls take the handle in place of the client connection and run on
 * its current connection under its mutex; they never move to another
 * server and do not count as activity for the idle timer. Straight calls
 * take no handle. Arguments, results and ownership are those of the client
 * call of the same name without "cext_"; codes are classic (see
 * ldap_cext.h). Message ids that ldap_cext_search handed out stay valid for
 * ldap_cext_result and ldap_cext_msgdelete after a move.
 *
 * ldap_cext_result does not wait for an answer that cannot come on the
 * current connection: for the id of a request that went with a replaced
 * connection it returns -1 at once with LDAP_SERVER_DOWN as the
 * connection's result code (LDAP_OPT_RESULT_CODE), for an id never handed
 * out or whose answer was taken -1 with LDAP_NO_RESULTS_RETURNED; for any
 * id (-1) with nothing awaited, 0 when a time-out was given.
 *
 * The client has no result cache: the cache calls accept their arguments
 * and do nothing, so searches always reach the server.
 */
#ifndef TEVBKLD_LDAP_CEXT_PASSTHROUGH_H
#define TEVBKLD_LDAP_CEXT_PASSTHROUGH_H

#include <ldap.h>
#include <sys/time.h>

#include "tevbkld_export.h"

#ifdef __cplusplus
extern "C" {
#endif

struct st_ldapcext;

typedef int(cext_sort_entries_cmp)(const char* left, const char* right);
typedef int(cext_sort_values_cmp)(const void* left, const void* right);

/* Locked calls. */
TEVBKLD_EXPORT int ldap_cext_add(struct st_ldapcext* h, const char* dn, LDAPMod** attrs);
TEVBKLD_EXPORT int ldap_cext_add_s(struct st_ldapcext* h, const char* dn, LDAPMod** attrs);
TEVBKLD_EXPORT int ldap_cext_compare(struct st_ldapcext* h, const char* dn, const char* attr,
                                     const char* value);
TEVBKLD_EXPORT int ldap_cext_count_entries(struct st_ldapcext* h, LDAPMessage* chain);
TEVBKLD_EXPORT int ldap_cext_delete(struct st_ldapcext* h, const char* dn);
TEVBKLD_EXPORT int ldap_cext_delete_s(struct st_ldapcext* h, const char* dn);
TEVBKLD_EXPORT char* ldap_cext_first_attribute(struct st_ldapcext* h, LDAPMessage* entry,
                                               BerElement** ber);
TEVBKLD_EXPORT LDAPMessage* ldap_cext_first_entry(struct st_ldapcext* h, LDAPMessage* chain);
TEVBKLD_EXPORT char* ldap_cext_get_dn(struct st_ldapcext* h, LDAPMessage* entry);
TEVBKLD_EXPORT char** ldap_cext_get_values(struct st_ldapcext* h, LDAPMessage* entry,
                                           const char* attr);
TEVBKLD_EXPORT struct berval** ldap_cext_get_values_len(struct st_ldapcext* h, LDAPMessage* entry,
                                                        const char* attr);
TEVBKLD_EXPORT int ldap_cext_modify(struct st_ldapcext* h, const char* dn, LDAPMod** mods);
TEVBKLD_EXPORT int ldap_cext_modify_s(struct st_ldapcext* h, const char* dn, LDAPMod** mods);
TEVBKLD_EXPORT int ldap_cext_modrdn(struct st_ldapcext* h, const char* dn, const char* newrdn);
TEVBKLD_EXPORT int ldap_cext_modrdn_s(struct st_ldapcext* h, const char* dn, const char* newrdn);
TEVBKLD_EXPORT int ldap_cext_modrdn2(struct st_ldapcext* h, const char* dn, const char* newrdn,
                                     int deleteoldrdn);
TEVBKLD_EXPORT int ldap_cext_modrdn2_s(struct st_ldapcext* h, const char* dn, const char* newrdn,
                                       int deleteoldrdn);
TEVBKLD_EXPORT int ldap_cext_msgdelete(struct st_ldapcext* h, int msgid);
TEVBKLD_EXPORT char* ldap_cext_next_attribute(struct st_ldapcext* h, LDAPMessage* entry,
                                              BerElement* ber);
TEVBKLD_EXPORT LDAPMessage* ldap_cext_next_entry(struct st_ldapcext* h, LDAPMessage* entry);
TEVBKLD_EXPORT void ldap_cext_perror(struct st_ldapcext* h, const char* text);
TEVBKLD_EXPORT int ldap_cext_result(struct st_ldapcext* h, int msgid, int all,
                                    struct timeval* timeout, LDAPMessage** result);
TEVBKLD_EXPORT int ldap_cext_result2error(struct st_ldapcext* h, LDAPMessage* result, int freeit);
TEVBKLD_EXPORT int ldap_cext_sort_entries(struct st_ldapcext* h, LDAPMessage** chain,
                                          const char* attr, cext_sort_entries_cmp* cmp);
TEVBKLD_EXPORT int ldap_cext_sort_values(struct st_ldapcext* h, char** vals,
                                         cext_sort_values_cmp* cmp);
/* Searches named by an LDAP URL (its host part is ignored: the search runs
 * on the handle's server). */
TEVBKLD_EXPORT int ldap_cext_url_search(struct st_ldapcext* h, const char* url, int attrsonly);
TEVBKLD_EXPORT int ldap_cext_url_search_s(struct st_ldapcext* h, const char* url, int attrsonly,
                                          LDAPMessage** res);
TEVBKLD_EXPORT int ldap_cext_url_search_st(struct st_ldapcext* h, const char* url, int attrsonly,
                                           struct timeval* timeout, LDAPMessage** res);

/* Cache calls: accepted, no effect (0 from enable). */
TEVBKLD_EXPORT int ldap_cext_enable_cache(struct st_ldapcext* h, long timeout, long maxmem);
TEVBKLD_EXPORT void ldap_cext_disable_cache(struct st_ldapcext* h);
TEVBKLD_EXPORT void ldap_cext_flush_cache(struct st_ldapcext* h);
TEVBKLD_EXPORT void ldap_cext_destroy_cache(struct st_ldapcext* h);
TEVBKLD_EXPORT void ldap_cext_set_cache_options(struct st_ldapcext* h, unsigned long options);
TEVBKLD_EXPORT void ldap_cext_uncache_entry(struct st_ldapcext* h, const char* dn);
TEVBKLD_EXPORT void ldap_cext_uncache_request(struct st_ldapcext* h, int msgid);

/* Straight calls. */
TEVBKLD_EXPORT void ldap_cext_add_result_entry(LDAPMessage** list, LDAPMessage* e);
TEVBKLD_EXPORT int ldap_cext_count_values(char** vals);
TEVBKLD_EXPORT int ldap_cext_count_values_len(struct berval** vals);
TEVBKLD_EXPORT LDAPMessage* ldap_cext_delete_result_entry(LDAPMessage** list, LDAPMessage* e);
TEVBKLD_EXPORT char* ldap_cext_dn2ufn(const char* dn);
/* Takes classic and client codes alike. */
TEVBKLD_EXPORT char* ldap_cext_err2string(int err);
TEVBKLD_EXPORT char** ldap_cext_explode_dn(const char* dn, int notypes);
TEVBKLD_EXPORT int ldap_cext_is_ldap_url(const char* url);
TEVBKLD_EXPORT void ldap_cext_memfree(void* p);
TEVBKLD_EXPORT void ldap_cext_mods_free(LDAPMod** mods, int freemods);
TEVBKLD_EXPORT int ldap_cext_msgfree(LDAPMessage* lm);
TEVBKLD_EXPORT int ldap_cext_sort_strcasecmp(const void* a, const void* b);
TEVBKLD_EXPORT int ldap_cext_url_parse(const char* url, LDAPURLDesc** ludpp);
TEVBKLD_EXPORT void ldap_cext_value_free(char** vals);
TEVBKLD_EXPORT void ldap_cext_value_free_len(struct berval** vals);
TEVBKLD_EXPORT void ldap_cext_free_urldesc(LDAPURLDesc* ludp);

#ifdef __cplusplus
}
#endif

#endif

// The peer: an LDIF file read by OpenLDAP's own LDIF reader, the one its
// tools (ldapadd, ldapmodify, slapadd) read files with.
#include <cstdio>

#include <lber.h>
#include <ldap.h>
#include <ldif.h>

#include <cstring>
#include <string>
#include <string_view>

#include "dump_format.h"

namespace {

std::string_view textOf(const berval& value) {
  return value.bv_val == nullptr ? std::string_view()
                                 : std::string_view(value.bv_val, value.bv_len);
}

const char* operationName(ber_tag_t op) {
  switch (op) {
    case LDAP_REQ_MODIFY:
      return "modify";
    case LDAP_REQ_DELETE:
      return "delete";
    case LDAP_REQ_MODDN:
      return "modrdn";
    default:
      return "other";
  }
}

const char* modificationName(int op) {
  switch (op & ~LDAP_MOD_BVALUES) {
    case LDAP_MOD_ADD:
      return "add:";
    case LDAP_MOD_DELETE:
      return "delete:";
    case LDAP_MOD_REPLACE:
      return "replace:";
    default:
      return "";
  }
}

void printRecord(const LDIFRecord& record) {
  ldif_peer::printEntry(textOf(record.lr_dn));
  const bool add = record.lr_op == LDAP_REQ_ADD;
  if (!add) std::printf("change %s\n", operationName(record.lr_op));
  if (record.lr_op == LDAP_REQ_DELETE || record.lr_op == LDAP_REQ_MODDN) return;
  for (LDAPMod** mod = record.lrop_mods; mod != nullptr && *mod != nullptr; ++mod) {
    std::string name = add ? "" : modificationName((*mod)->mod_op);
    name += (*mod)->mod_type;
    for (berval** value = (*mod)->mod_bvalues; value != nullptr && *value != nullptr; ++value)
      ldif_peer::printValue(name, textOf(**value));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s file.ldif\n", argv[0]);
    return 2;
  }
  LDIFFP* in = ldif_open(argv[1], "r");
  if (in == nullptr) {
    ldif_peer::printStatus(false, "open");
    return 0;
  }
  unsigned long line = 0;
  char* buffer = nullptr;
  int size = 0;
  bool accepted = true;
  int read = 0;
  while ((read = ldif_read_record(in, &line, &buffer, &size)) > 0) {
    berval text{std::strlen(buffer), buffer};
    LDIFRecord record{};
    if (ldap_parse_ldif_record(&text, line, &record, "ldif_peer",
                               LDIF_DEFAULT_ADD | LDIF_NO_CONTROLS) != 0) {
      std::printf("record-refused %lu\n", line);
      accepted = false;
      continue;
    }
    // A record without a DN line (or a lone version line) holds no
    // operation; OpenLDAP's tools pass over it.
    if (record.lr_op != 0) printRecord(record);
    ldap_ldif_record_done(&record);
  }
  ber_memfree(buffer);
  ldif_close(in);
  ldif_peer::printStatus(accepted && read == 0, accepted ? "read" : "record");
  return 0;
}

// The LDAP object API's LDIF file store on one file: loaded as a "file:"
// connection loads it, then every entry of the tree with its values.
#include <cstdio>
#include <string>

#include "dump_format.h"
#include "file_store/connection.h"
#include "file_store/node.h"
#include "file_store/store.h"
#include "tevcpp/dexception.h"
#include "values/tevcpp_objects.h"

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] != '/') {
    std::fprintf(stderr, "usage: %s /absolute/file.ldif\n", argv[0]);
    return 2;
  }
  FFConnection connection;
  DException* error = nullptr;
  connection.connect(("FILE://" + std::string(argv[1])).c_str(), 0, &error);
  if (error != nullptr) {
    ldif_peer::printStatus(false, std::to_string(error->getResultCode()) + "/" +
                                      std::to_string(error->getLdapErrorCode()));
    TevcppObjects::destroy(error);
    return 0;
  }
  FFStore::instance().root()->forEachInSubtree([](FFNode* node) {
    if (!node->hasEntry()) return;
    ldif_peer::printEntry(node->dn());
    node->getRecord().forEachValue([](std::string_view name, const FFValue& value) {
      ldif_peer::printValue(name, value.bytes);
    });
  });
  ldif_peer::printStatus(true);
  return 0;
}

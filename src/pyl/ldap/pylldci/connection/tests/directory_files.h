// A directory kept in an LDIF file for the connection tests: the context
// entry cn=ctx,o=example names the common root o=example, under which the
// product base dc=Vela and the gateway base dc=qor with its domain east
// exist.
#pragma once

#include <string>

#include "connection/file_store_state.h"
#include "pylldci/flat_file/flat_file_db.h"
#include "pylldci/flat_file/pyl_lock.h"

namespace pylldci_test {

inline constexpr const char* kDirectoryLdif =
    "dn: o=example\nobjectclass: organization\no: example\n\n"
    "dn: cn=ctx,o=example\nobjectclass: velaContext\ncn: ctx\ncommonroot: o=example\nnamespace: "
    "ns1\n\n"
    "dn: dc=Vela,o=example\nobjectclass: domain\ndc: Vela\n\n"
    "dn: dc=Bridge,dc=Vela,o=example\nobjectclass: domain\ndc: Bridge\n\n"
    "dn: cn=b1,dc=Bridge,dc=Vela,o=example\nobjectclass: Bridge\ncn: b1\n\n"
    "dn: cn=b2,dc=Bridge,dc=Vela,o=example\nobjectclass: Bridge\ncn: b2\n\n"
    "dn: dc=qor,o=example\nobjectclass: domain\ndc: qor\n\n"
    "dn: dc=east,dc=qor,o=example\nobjectclass: domain\ndc: east\n\n"
    "dn: dc=GatewayConfiguration,dc=east,dc=qor,o=example\nobjectclass: domain\n\n"
    "dn: cn=gw1,dc=GatewayConfiguration,dc=east,dc=qor,o=example\nobjectclass: "
    "GatewayConfiguration\ncn: gw1\n\n"
    "dn: dc=west,dc=qor,o=example\nobjectclass: domain\ndc: west\n\n"
    "dn: dc=GatewayConfiguration,dc=west,dc=qor,o=example\nobjectclass: domain\n\n"
    "dn: cn=gw2,dc=GatewayConfiguration,dc=west,dc=qor,o=example\nobjectclass: "
    "GatewayConfiguration\ncn: gw2\n";

// Forgets the process's store, as at process start.
inline void dropFileStore() {
  pylLock::makeMutex(3);
  pylLock lock(3);
  FlatFileDB::DeleteInstance();
  pylldci::fileStoreState() = pylldci::FileStoreState{};
}

}  // namespace pylldci_test

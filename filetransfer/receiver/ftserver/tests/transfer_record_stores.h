// The transfer records the calling thread stored through the shell so far;
// the receiver's test program is linked with --wrap on yixShell::setUserData.
#pragma once

namespace wub_test {

int transferRecordStores();

}  // namespace wub_test

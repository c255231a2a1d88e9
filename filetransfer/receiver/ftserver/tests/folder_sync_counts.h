// The folders the calling thread synced so far (fsync of a directory); the
// receiver's test program is linked with --wrap on fsync.
#pragma once

namespace wub_test {

int folderSyncs();

}  // namespace wub_test

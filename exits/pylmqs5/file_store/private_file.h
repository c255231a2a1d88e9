// Queue-manager files hold every waiting message body: they are created
// readable by their owner only, whatever the umask.
#pragma once

#include <string>

namespace mqs {

// Creates the file empty with mode 0600 when it does not exist (a link is
// not followed); an existing file is left as it is. Throws QmgrError naming
// the file when it cannot be created, or when it, or SQLite's side file of
// it, is a link or another user's.
void createPrivateFile(const std::string& path);

}  // namespace mqs

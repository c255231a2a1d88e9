/*
 * Returns quietly only when stat finds a regular file named after the queue manager; a directory
 * of that name or a failed stat, whatever its cause, throws as unknown.
 */
#include "file_store/queue_manager_presence.h"

#include <sys/stat.h>

#include "file_store/qmgr_location.h"
#include "file_store/sql.h"
#include "pylxtra/pyl_error_codes.h"

namespace mqs {

void requireQueueManagerFile(const std::string& qmgr) {
  const std::string path = queueManagerFolder() + "/" + qmgr + ".qmgr";
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return;
  throw QmgrError(PYLRC_UNKNOWN_OBJECT, "Unknown queue manager [" + qmgr +
                                            "]: no process runs it (no file " + path + ")");
}

}  // namespace mqs

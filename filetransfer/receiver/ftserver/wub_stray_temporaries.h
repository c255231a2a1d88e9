// The receivers' temporary files ('.wub_<TID>_<n>.part') that no transfer
// names any more. A machine stop can undo both the send of a file and its
// take at the receiver, whose bytes were already on the disk: the sender
// sends it again under a new transaction, and the old temporary file is
// named by no record. Each temporary file carries the receiving service's
// mark (an extended attribute: the service and the writing process) and the
// home of the records that name it (another: the host and the work queue
// of the writing connector). The first new file a run of the process
// writes into a folder removes the temporaries there that carry the
// service's mark and this connector's home, were written by this process or
// one that is gone, and that no receiver of the process holds. Another
// connector of the service may receive into the same folder: its
// temporaries stay while it is down, since only its own restart knows which
// its records still name. A file without both marks (another service's, an
// older one, or one where the file system keeps no attributes), and one
// that carries a placing mark (wub_placed_mark.h: a target, whose name may
// look the same), is never touched. A connector's restart restores all its
// transfers before it takes a new one.
#pragma once

#include <string>

// The receiver `owner` writes under `name` (its temporary file's name,
// without its folder) until it lets it go or holds another.
void WUB_HoldTemporary(const void* owner, const std::string& name);
void WUB_ReleaseTemporary(const void* owner);

// Marks the open temporary file fd as written by service, its records kept
// in workQueue (none: the file gets no home and is never taken for a
// stray); false when a mark could not be set.
bool WUB_MarkTemporary(int fd, const std::string& service, const std::string& workQueue);
// Takes the marks away from fd, a file about to be placed.
void WUB_UnmarkTemporary(int fd);

// Once a process for each folder: removes the temporary files beside
// temporaryPath (a path below root, its folder opened without following a
// link) that carry service's mark and workQueue's home on this host and
// that no receiver holds. Returns how many went.
int WUB_RemoveStrayTemporaries(const std::string& root, const std::string& temporaryPath,
                               const std::string& service, const std::string& workQueue);

// New files made ahead, still without a name, in the folder a receiver
// writes into: the inode's allocation (the slow part of a create on a busy
// file system) is done by a thread of its own, off the caller's path, and
// a file taken is only given its mode and linked under its name.
#pragma once

#include <sys/types.h>

// A file made ahead in the open folder dirFd, with the permission bits an
// open's create gives createMode (narrowed by the umask), linked as leaf
// there; its descriptor is open for writing and is the caller's. -1 when
// none is ready for this folder, O_TMPFILE is not supported there or leaf
// exists (errno EEXIST): the caller then opens the file by its name as
// before. Every call asks for more to be made for the folder it names; one
// folder is served at a time, the last one asked for.
int WUB_TakeReservedFile(int dirFd, const char* leaf, mode_t createMode);

// How many files are ready for the folder dirFd (for tests).
int WUB_ReservedFiles(int dirFd);

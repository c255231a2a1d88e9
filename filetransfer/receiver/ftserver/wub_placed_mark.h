// The mark a receiver leaves on a file it renamed into place: the sending
// transaction and the file's number, kept as an extended attribute of the
// file itself. A sender that restarts a file after a stop can then be told
// that the target there is the same transfer's file, placed before the
// stop, whose records are gone with its set. Where the file system keeps
// no such attributes nothing is marked, and the target counts as another's.
#pragma once

#include <string>

// Marks the file name in the folder dirFd (not following a link), and
// takes away its temporary file's mark; false when the mark could not be
// set.
bool WUB_MarkPlaced(int dirFd, const std::string& name, const std::string& mark);
// Marks an appended target name in dirFd once its transfer's bytes are all
// in, and syncs it: no rename and folder sync follow to carry the mark to
// the disk. False when the mark could not be set.
bool WUB_MarkAppended(int dirFd, const std::string& name, const std::string& mark);
// Whether the open file fd carries exactly this mark.
bool WUB_CarriesPlacedMark(int fd, const std::string& mark);
// Whether the open file fd carries a placing mark of any transfer.
bool WUB_CarriesAnyPlacedMark(int fd);

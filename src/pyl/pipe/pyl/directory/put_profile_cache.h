// The connection's last put profile, taken again while the directory that
// gave it is unchanged: its exit's modification count and the item changes
// made in this process (a file directory keeps one count for ever). A
// directory server whose count cannot be read keeps one too: the format
// cache's expiry bounds how long a profile is kept.
#pragma once

#include <cstdint>
#include <optional>

#include "core/connection.h"
#include "directory/directory_stamp.h"
#include "pyl/pyl_profiles.h"

namespace pyl {

// The stamp of the exit a put-profile look-up asks first, if that exit
// gives a modification count.
std::optional<DirectoryStamp> putProfileStamp(PylConnection& connection);

// Copies the connection's kept profile of the name when it was kept under
// the stamp and has not outlived the expiry of the format cache.
bool takeKeptPutProfile(const PylConnection& connection, const DirectoryStamp& stamp,
                        const char* name, PYLPUTPROFILE& profile);

// Keeps the profile when the stamp's exit gave it.
void keepPutProfile(PylConnection& connection, const DirectoryStamp& stamp,
                    const PylExitNode* answeredBy, const char* name, const PYLPUTPROFILE& profile);

}  // namespace pyl

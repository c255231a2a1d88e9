// The search for copy members: a list of directories and a list of
// extensions; a member is sought in each directory in order, with each
// extension in order, matched against the directory's listing without
// regard to case when the search was begun that way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vobcbl {

void Begin_rFsearch(bool case_sensitive);
// Adds a directory at the end of the list or in front of it; a trailing
// separator is added when missing.
void rAddDir(std::string_view directory, bool at_end = true);
// Adds an extension; the extension added last is tried first.
void rAddExtension(std::string_view extension);
// Reads and sorts the listing of every directory once.
void rReadAllDirs();
// The path of the first readable member found, or nothing.
std::optional<std::string> rFind(std::string_view name);
void Close_rFsearch();

// Longest member name and path the search handles; longer ones are not found.
constexpr std::size_t kMaxSearchPath = 4096;

}  // namespace vobcbl

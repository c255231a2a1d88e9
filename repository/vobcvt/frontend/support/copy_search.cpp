/*
 * Resolves a copy member's name to the path of the first readable file, using one search state for
 * the whole process. Begin_rFsearch discards that state, so directories and extensions are added
 * after it. rReadAllDirs lists the directories known at that moment; one added later stays
 * unlisted and in_directory probes it by spelling instead.
 */
#include "support/copy_search.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>
#include "oslayer/ascii_text.h"

namespace vobcbl {
namespace {

struct Directory {
  std::string path;  // ends with '/'
  bool listed = false;
  std::vector<std::string> entries;  // sorted
};

struct Search {
  bool case_sensitive = true;
  std::vector<Directory> directories;
  std::vector<std::string> extensions;  // in the order they are tried
};

Search& search() {
  static Search s;
  return s;
}

constexpr std::size_t kMaxListing = 100000;

bool is_separator(char c) { return c == '/' || c == '\\'; }

// Both separators name path components; the file system wants '/'.
std::string native(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

bool readable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

bool equal_folded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return osl::asciiLower(static_cast<unsigned char>(x)) ==
                  osl::asciiLower(static_cast<unsigned char>(y));
         });
}

// Starts from an empty list, so reading again adds no duplicates. When the directory cannot be
// opened, listed stays false and lookups fall back to probing.
void read_listing(Directory& d) {
  d.entries.clear();
  d.listed = false;
  DIR* dir = opendir(d.path.c_str());
  if (!dir) return;
  while (dirent* e = readdir(dir)) {
    if (d.entries.size() >= kMaxListing) break;
    d.entries.emplace_back(e->d_name);
  }
  closedir(dir);
  // The exact lookup's binary search needs this order. It also settles which of several names
  // differing only in case wins: ABC sorts before abc.
  std::sort(d.entries.begin(), d.entries.end());
  d.listed = true;
}

std::optional<std::string> in_directory(const Directory& d, const std::string& file) {
  const Search& s = search();
  if (d.listed && !s.case_sensitive) {
    // Scans linearly, as the byte order of the listing does not fit a folded comparison, and
    // returns the entry's spelling on disk.
    for (const std::string& entry : d.entries)
      if (equal_folded(entry, file) && readable(d.path + entry)) return d.path + entry;
    return std::nullopt;
  }
  if (d.listed) {
    if (std::binary_search(d.entries.begin(), d.entries.end(), file) && readable(d.path + file))
      return d.path + file;
    return std::nullopt;
  }
  // Without a listing: as written, in lower case, then with a capital first letter.
  std::string lower = file;
  // FOO.CPY is tried as FOO.CPY, foo.cpy and Foo.cpy, whatever the case setting.
  for (char& c : lower) c = static_cast<char>(osl::asciiLower(static_cast<unsigned char>(c)));
  std::string capital = lower;
  if (!capital.empty())
    capital[0] = static_cast<char>(osl::asciiUpper(static_cast<unsigned char>(capital[0])));
  for (const std::string& candidate : {file, lower, capital})
    if (readable(d.path + candidate)) return d.path + candidate;
  return std::nullopt;
}

std::string drop_dot_prefix(std::string path) {
  // A member X found in directory "." has the path "./X" and is returned as "X".
  if (path.size() > 2 && path[0] == '.' && path[1] == '/') path.erase(0, 2);
  return path;
}

}  // namespace

void Begin_rFsearch(bool case_sensitive) {
  Search& s = search();
  s = Search{};
  s.case_sensitive = case_sensitive;
}

void rAddDir(std::string_view directory, bool at_end) {
  // An empty name must not get further, since back() below needs at least one character.
  if (directory.empty() || directory.size() > kMaxSearchPath) return;
  Directory d;
  d.path = native(directory);
  if (!is_separator(d.path.back())) d.path += '/';
  auto& list = search().directories;
  if (at_end)
    list.push_back(std::move(d));
  else
    list.insert(list.begin(), std::move(d));
}

void rAddExtension(std::string_view extension) {
  auto& list = search().extensions;
  list.insert(list.begin(), std::string(extension));
}

void rReadAllDirs() {
  for (Directory& d : search().directories) read_listing(d);
}

std::optional<std::string> rFind(std::string_view name) {
  if (name.empty() || name.size() > kMaxSearchPath) return std::nullopt;
  const std::string file = native(name);
  const Search& s = search();
  // With no extensions the name is tried once as given. With extensions, the bare name is tried
  // only if an empty one was added.
  const std::vector<std::string> none{std::string()};
  const std::vector<std::string>& extensions = s.extensions.empty() ? none : s.extensions;
  // A path from the root is used as it stands.
  if (file[0] == '/') {
    for (const std::string& ext : extensions)
      if (readable(file + ext)) return file + ext;
    return std::nullopt;
  }
  // Directory order outranks extension order: each extension is tried in the first directory
  // before the second is looked at.
  for (const Directory& d : s.directories)
    for (const std::string& ext : extensions) {
      std::string with_ext = file + ext;
      // A member name with folders in it is looked up directly below the directory.
      if (with_ext.find('/') != std::string::npos) {
        // Bypasses the listing, so case must match the file system even in a search that ignores
        // case.
        if (readable(d.path + with_ext)) return drop_dot_prefix(d.path + with_ext);
        continue;
      }
      if (auto hit = in_directory(d, with_ext)) return drop_dot_prefix(*hit);
    }
  return std::nullopt;
}

void Close_rFsearch() { search() = Search{}; }

}  // namespace vobcbl

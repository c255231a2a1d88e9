// The forwarding file "HOZARGS": a second start's argument vector, one
// count line and one line per argument, written owner-only for the running
// agent to read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace juq {

inline constexpr size_t kCountLineChars = 19;
inline constexpr size_t kArgumentChars = 253;  // the reader's 254 with its line feed
inline constexpr int kMaxForwardedArgs = 256;
inline constexpr size_t kMaxForwardBytes =
    kCountLineChars + 2 + kMaxForwardedArgs * (kArgumentChars + 2);

// The file's text, or false (with the reason) for an argument the reader
// could not take back whole.
bool FormatForwardText(int argc, char** argv, std::string* text, std::string* why);
// The arguments of a file's text: false (with the reason) for a count that
// is missing, out of range or does not match the lines, or a line too long.
bool ParseForwardText(std::string_view text, std::vector<std::string>* args, std::string* why);

// Which file was written: a file replaced whole gets a new inode, and its
// time of change tells a later file on a reused inode apart.
struct FileIdentity {
  uint64_t inode = 0;
  int64_t seconds = 0;
  int64_t nanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};
bool IdentityOf(const std::string& path, FileIdentity* identity);

// Writes the file owner-only (folder 0700, file 0600) by replacing it whole.
bool WriteForwardFile(const std::string& path, const std::string& text, std::string* why);
// The text of the caller's own regular file of mode 0600 in a folder of
// mode 0700, of at most `maxBytes`; a file last written before `notBefore`
// (seconds since 1970) is left from an earlier agent and refused.
bool ReadOwnFile(const std::string& path, long notBefore, size_t maxBytes, std::string* text,
                 FileIdentity* identity, std::string* why);
// Reads the forwarding file so (its identity too, when asked).
bool ReadForwardFile(const std::string& path, long notBefore, std::vector<std::string>* args,
                     std::string* why, FileIdentity* identity = nullptr);

}  // namespace juq

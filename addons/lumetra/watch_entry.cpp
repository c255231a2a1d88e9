#include "watch_entry.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "lumetra/lumetra_api.h"

namespace ezn {
namespace {

// At most width - 1 bytes of the text, NUL padded to the width.
void putText(char* entry, int offset, const std::string& text, size_t width) {
  std::memset(entry + offset, 0, width);
  std::memcpy(entry + offset, text.data(), std::min(text.size(), width - 1));
}

// The start of a /proc file, bounded.
std::string procFile(int32_t processId, const char* name, size_t limit) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/%s", static_cast<int>(processId), name);
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text(limit, '\0');
  in.read(text.data(), static_cast<std::streamsize>(limit));
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

// The host's canonical name and first address.
void hostNames(std::string& host, std::string& network, std::string& address) {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return;
  host = name;
  addrinfo hints{};
  hints.ai_flags = AI_CANONNAME;
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return;
  if (found->ai_canonname) network = found->ai_canonname;
  char numeric[NI_MAXHOST] = {};
  if (getnameinfo(found->ai_addr, found->ai_addrlen, numeric, sizeof numeric, nullptr, 0,
                  NI_NUMERICHOST) == 0)
    address = numeric;
  freeaddrinfo(found);
}

}  // namespace

bool FillEntry(char* entry, int32_t processId) {
  if (processId <= 0) return false;
  std::string program = procFile(processId, "comm", LUMETRA_EXE_NAME_BYTES);
  if (program.empty()) return false;
  if (program.back() == '\n') program.pop_back();
  std::string title = procFile(processId, "cmdline", LUMETRA_TASK_TITLE_BYTES);
  while (!title.empty() && title.back() == '\0') title.pop_back();
  for (char& c : title)
    if (c == '\0') c = ' ';
  std::memset(entry, 0, LUMETRA_ENTRY_BYTES);
  putText(entry, LUMETRA_TASK_TITLE, title, LUMETRA_TASK_TITLE_BYTES);
  putText(entry, LUMETRA_EXE_NAME, program, LUMETRA_EXE_NAME_BYTES);
  LumetraPutEntryWord(entry, LUMETRA_START_TIME, LumetraTickCount());
  std::string host, network, address;
  hostNames(host, network, address);
  putText(entry, LUMETRA_HOST_NAME, host, LUMETRA_HOST_NAME_BYTES);
  putText(entry, LUMETRA_NETWORK_NAME, network, LUMETRA_NETWORK_NAME_BYTES);
  putText(entry, LUMETRA_NETWORK_ADDRESS, address, LUMETRA_NETWORK_ADDRESS_BYTES);
  return true;
}

}  // namespace ezn

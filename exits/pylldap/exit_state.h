// What one directory-exit instance keeps between calls, and the helpers its
// entries share.
#pragma once

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "kept_count.h"
#include "pyl/pyl_exit.h"
#include "pylldc/pyl_dir_interface.h"

namespace pylldap {

// One per chain node, kept in the control block's handle context word.
struct ExitState {
  pylDirInterface* dir = nullptr;
  // The element's own subnet and transport, where its routes start.
  std::string subnet;
  uint32_t transport = 0;
  KeptModCount modCount;
  std::mutex lock;  // the core calls an instance from every thread
};

ExitState* stateOf(PYLXCTL* ctl);

// Records the failure through the core's error service; returns 0.
int32_t fail(PYLXCTL* ctl, uint32_t code, const char* text, int line);
#define PYLLDAP_FAIL(ctl, code, text) ::pylldap::fail(ctl, code, text, __LINE__)
// As fail, but the result replaces one recorded before in the same call.
int32_t failReplacing(PYLXCTL* ctl, uint32_t code, const char* text, int line);

// Reads the named entry of the type; false (nothing recorded) when there is
// none.
bool readEntry(PYLXCTL* ctl, const std::string& name, pylEntryType type, pylDirEntry& entry);

// Copies text into a fixed field, cut to fit and NUL-terminated; null is empty.
void copyText(char* field, size_t size, const char* text);
template <size_t N>
void copyText(char (&field)[N], const char* text) {
  copyText(field, N, text);
}
template <size_t N>
void copyText(char (&field)[N], const std::string& text) {
  copyText(field, N, text.c_str());
}

// The directory's number of a transport name, 0 for one it does not know.
uint32_t transportNumber(const std::string& name);

// Takes the element's "subnet@transport" as the instance's own.
void setOwnSubnet(ExitState& state, const char* subnetAndTransport);

// Names from the core: at most the field's size, trailing blanks off.
std::string nameOf(const char* text, size_t limit);

}  // namespace pylldap

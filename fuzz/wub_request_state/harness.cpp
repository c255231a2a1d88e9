// A stored request record as the recovery reads it back: every length and
// text must hold together with the bytes there, with and without the
// password key; what loads stores back to a record that loads the same.
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "wub_request_state.h"

namespace {

void check(const uint8_t* data, size_t size) {
  WUB_RequestState state;
  std::string text;
  if (WUB_LoadRequestState(data, size, &state, &text) != WUB_Success) return;
  if (text.size() > size) std::abort();
  std::vector<uint8_t> again = WUB_StoreRequestState(state, text);
  WUB_RequestState back;
  std::string backText;
  if (WUB_LoadRequestState(again.data(), again.size(), &back, &backText) != WUB_Success) {
    std::abort();
  }
  if (std::memcmp(back.requestTID, state.requestTID, 24) != 0 ||
      std::strcmp(back.destinationBE, state.destinationBE) != 0 ||
      back.requestFlags != state.requestFlags) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 17)) return 0;
  unsetenv("WUB_PASSWORDKEY");
  check(data, size);
  setenv("WUB_PASSWORDKEY", "fuzz-key", 1);
  check(data, size);
  unsetenv("WUB_PASSWORDKEY");
  return 0;
}

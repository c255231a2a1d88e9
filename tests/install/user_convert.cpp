// A user's own C++ program, built against the installed suite with the flags
// pkg-config gives for zemphfc alone: the conversion of the object API's
// message class, which zemphfc defines, refuses a message that holds
// nothing.
#include <cstdio>

#include "vobutil/error.h"
#include "zemphf/zem_message.h"
#include "zemphf/zem_str.h"

int main() {
  ZemMessage message;
  ZemMessage target;
  try {
    message.convert(ZemStr(":ns1:noSuchMap", ZemStr::UTF8), ZemMessage::BY_MAP, &target);
  } catch (const VobErrorFull& error) {
    std::printf("convert refused: %s\n", error.getReturnCodeName());
    return 0;
  }
  std::printf("convert took a map that does not exist\n");
  return 1;
}

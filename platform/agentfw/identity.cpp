#include <string>

#include "agentfw/avo.h"
#include "framework_state.h"

namespace {

std::string text(const char* value) { return value ? value : ""; }

}  // namespace

extern "C" {

void AVO_SetProduct(const char* code, const char* version) {
  agentfw::Framework::get().setIdentity("product", text(code));
  agentfw::Framework::get().setIdentity("version", text(version));
}

void AVO_SetCurrency(int major, int minor) {
  agentfw::Framework::get().setIdentity("currency",
                                        std::to_string(major) + "." + std::to_string(minor));
}

void AVO_SetAffinity(const char* affinity) {
  agentfw::Framework::get().setIdentity("affinity", text(affinity));
}
void AVO_SetSubsystemId(const char* id) {
  agentfw::Framework::get().setIdentity("subsystem", text(id));
}
void AVO_SetNodeType(const char* type) {
  agentfw::Framework::get().setIdentity("nodetype", text(type));
}
void AVO_SetHostname(const char* name) {
  agentfw::Framework::get().setIdentity("hostname", text(name));
}

const char* AVO_GetHostname() { return agentfw::Framework::get().hostname(); }
const char* AVO_GetOriginnode() { return agentfw::Framework::get().originnode(); }

char* AVO_CopyUnpad(char* destination, const char* field, int n) {
  if (destination == nullptr) return nullptr;
  int length = 0;
  if (field != nullptr)
    while (length < n && field[length] != '\0') ++length;
  while (length > 0 && field[length - 1] == ' ') --length;
  for (int i = 0; i < length; ++i) destination[i] = field[i];
  destination[length] = '\0';
  return destination;
}
}

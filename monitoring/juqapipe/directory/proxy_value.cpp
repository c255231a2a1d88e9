#include "directory/proxy_value.h"

#include <cstring>
#include <string>

#include "hozbase/trace_note.h"
#include "settings/ranged_setting.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

// A number ending at the delimiter, within 0 to maximum.
bool numberBefore(const char** text, char delimiter, int32_t maximum, int32_t* out) {
  const char* end = std::strchr(*text, delimiter);
  if (end == nullptr) return false;
  const std::string part(*text, end);
  int32_t number = 0;
  if (!CheckedAtoi(part.c_str(), &number) || number < 0 || number > maximum) return false;
  *out = number;
  *text = end + 1;
  return true;
}

void skipBlanks(const char** text) {
  while (**text == ' ') ++*text;
}

bool parseRecord(const char* text, HttpProxyEntry* record) {
  for (int i = 0; i < 4; ++i) {
    if (!numberBefore(&text, i < 3 ? '.' : ' ', 255, &record->Mask[i])) {
      HOZ_NOTE("Bad format detected parsing mask");
      return false;
    }
  }
  skipBlanks(&text);
  const char* colon = std::strchr(text, ':');
  if (colon == nullptr) {
    HOZ_NOTE("Bad format detected parsing port");
    return false;
  }
  if (colon == text) {
    HOZ_NOTE("Bad format detected parsing host");
    return false;
  }
  int32_t port = 0;
  if (!CheckedAtoi(colon + 1, &port) || port < 0 || port > 65535) {
    HOZ_NOTE("Bad format detected parsing port");
    return false;
  }
  std::memcpy(record->Host, text, static_cast<size_t>(colon - text));
  record->Host[colon - text] = '\0';
  record->Port = port;
  return true;
}

}  // namespace

void ParseProxyValue(const char* value, ProxyList* list) {
  if (std::strlen(value) > kProxyValueChars) {
    HOZ_NOTE("Proxy value of more than %d characters refused", static_cast<int>(kProxyValueChars));
    return;
  }
  const char* text = value;
  skipBlanks(&text);
  const char* semicolon = std::strchr(text, ';');
  if (semicolon == nullptr) {
    HOZ_NOTE("Bad format detected parsing index (do delimiter)");
    return;
  }
  int32_t index = 0;
  const std::string indexText(text, semicolon);
  const bool read = CheckedAtoi(indexText.c_str(), &index);
  const size_t count = list->records.size();
  if (!read || index < 0 || static_cast<size_t>(index) >= count) {
    HOZ_NOTE("Bad format detected parsing index");
    return;
  }
  HttpProxyEntry& record = list->records[static_cast<size_t>(index)];
  if (list->named[static_cast<size_t>(index)]) {
    HOZ_NOTE("Bad format detected parsing index");
    record = HttpProxyEntry{};
    return;
  }
  list->named[static_cast<size_t>(index)] = true;
  record.Index = index;
  if (!parseRecord(semicolon + 1, &record)) {
    record = HttpProxyEntry{};
    return;
  }
  HOZ_NOTE("Number = %d", record.Index);
  HOZ_NOTE("Mask = %d.%d.%d.%d", record.Mask[0], record.Mask[1], record.Mask[2], record.Mask[3]);
  HOZ_NOTE("Host = %s", record.Host);
  HOZ_NOTE("Port = %d", record.Port);
}

}  // namespace juq

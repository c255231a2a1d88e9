// The directory operations: look-ups, items fetched into Java arrays, item
// texts read and set, updates and deletes. Items are the byte arrays op[33]
// with their length in ip[66], checked against the array.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "jni_failures.h"
#include "jni_trace.h"
#include "jx_oper.h"
#include "pyl/pyl_directory.h"

RAS1_DEFINE_UNIT("PYLJNIDI");

namespace pyljni {

namespace {

std::string textOr(const JString& text) { return text.c_str() ? text.c_str() : ""; }

}  // namespace

bool VelaJxOper::readItem(PYLBUFFER& item) {
  int32_t length = 0;
  return readBuffer(33, 66, m_extra, item, length, false);
}

// The item goes back with its used length (the head's word at 20), never
// more than its buffer holds.
void VelaJxOper::writeItem(const PYLBUFFER& item) {
  uint32_t length = item.BufLen;
  if (item.pBuffer && item.BufLen >= PYLDIRITEM_HEAD) {
    uint32_t used;
    std::memcpy(&used, static_cast<const uint8_t*>(item.pBuffer) + 20, sizeof used);
    length = std::min(used, item.BufLen);
  }
  writeBuffer(33, 66, item, length);
}

int VelaJxOper::dirLookup() {
  PYLJNI_TRACE("VelaJxOper::dirLookup");
  JString start, name;
  strParam(31, start);
  strParam(32, name);
  PYLDIRSEARCHREQ_1 request{PYLDIRSEARCHREQ_SIGNATURE,           1,
                            static_cast<uint32_t>(intParam(62)), start.c_str(),
                            static_cast<uint32_t>(intParam(63)), name.c_str()};
  PYLDIRSEARCHRES_1 result{PYLDIRSEARCHRES_SIGNATURE, 1, 0, 0};
  PYLJNI_LINE(Args, "hPyl=%lx options=%lu start=%s type=%lu name=%s",
              static_cast<unsigned long>(handleParam(0)),
              static_cast<unsigned long>(request.Options), orNull(request.StartingPoint),
              static_cast<unsigned long>(request.SearchType), orNull(request.SearchName));
  if (!pylDirLookUp(handleParam(0), &request, &result)) return 1;
  intParam(64) = static_cast<int32_t>(result.Matches);
  intParam(65) = static_cast<int32_t>(result.ModCount);
  return 0;
}

int VelaJxOper::dirGetItem() {
  PYLJNI_TRACE("VelaJxOper::dirGetItem");
  PYLJNI_LINE(Args, "hPyl=%lx entry=%ld", static_cast<unsigned long>(handleParam(0)),
              static_cast<long>(intParam(67)));
  PYLDIRITEMREQ_1 request{PYLDIRITEMREQ_SIGNATURE, 1, static_cast<uint32_t>(intParam(67))};
  PYLBUFFER item{};
  const int32_t ok = pylDirGetItem(handleParam(0), &request, &item);
  struct Release {
    PYLBUFFER& item;
    ~Release() {
      if (item.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(0, &item);
    }
  } release{item};
  if (!ok) return 1;
  writeItem(item);
  return 0;
}

int VelaJxOper::dirGetDN() {
  PYLJNI_TRACE("VelaJxOper::dirGetDN");
  PYLBUFFER item;
  if (!readItem(item)) return refuse(PYLRC_INVALID_PARAMETER, "ip[66] beyond op[33]");
  PYLJNI_LINE(Args, "itemLength=%lu", static_cast<unsigned long>(item.BufLen));
  char* dn = nullptr;
  if (!pylDirGetDnEx(&item, &dn)) return 1;
  setStrParam(34, dn);
  return 0;
}

int VelaJxOper::dirCountAttribs() {
  PYLJNI_TRACE("VelaJxOper::dirCountAttribs");
  PYLBUFFER item;
  if (!readItem(item)) return refuse(PYLRC_INVALID_PARAMETER, "ip[66] beyond op[33]");
  PYLJNI_LINE(Args, "itemLength=%lu", static_cast<unsigned long>(item.BufLen));
  uint32_t count = 0;
  if (!pylDirCountAttributesEx(&item, &count)) return 1;
  intParam(65) = static_cast<int32_t>(count);
  return 0;
}

int VelaJxOper::dirGetAttributeAt() {
  PYLJNI_TRACE("VelaJxOper::dirGetAttributeAt");
  PYLBUFFER item;
  if (!readItem(item)) return refuse(PYLRC_INVALID_PARAMETER, "ip[66] beyond op[33]");
  PYLJNI_LINE(Args, "itemLength=%lu index=%ld", static_cast<unsigned long>(item.BufLen),
              static_cast<long>(intParam(67)));
  char* name = nullptr;
  char* value = nullptr;
  if (!pylDirGetAttributeAtEx(&item, static_cast<uint32_t>(intParam(67)), &name, &value)) return 1;
  setStrParam(35, name);
  setStrParam(36, value);
  return 0;
}

int VelaJxOper::dirGetValue() {
  PYLJNI_TRACE("VelaJxOper::dirGetValue");
  PYLBUFFER item;
  if (!readItem(item)) return refuse(PYLRC_INVALID_PARAMETER, "ip[66] beyond op[33]");
  JString name;
  strParam(35, name);
  char* value = nullptr;
  const std::string attribute = textOr(name);
  PYLJNI_LINE(Args, "itemLength=%lu name=%s index=%ld", static_cast<unsigned long>(item.BufLen),
              orNull(name.c_str()), static_cast<long>(intParam(67)));
  if (!pylDirGetValueEx(&item, attribute.c_str(), static_cast<uint32_t>(intParam(67)), &value))
    return 1;
  setStrParam(36, value);
  return 0;
}

int VelaJxOper::dirGetModCount() {
  PYLJNI_TRACE("VelaJxOper::dirGetModCount");
  PYLJNI_LINE(Args, "hPyl=%lx", static_cast<unsigned long>(handleParam(0)));
  uint32_t count = 0;
  if (!pylDirGetModCount(handleParam(0), &count)) return 1;
  intParam(65) = static_cast<int32_t>(count);
  return 0;
}

int VelaJxOper::dirUpdate(bool remove) {
  PYLJNI_TRACE("VelaJxOper::dirUpdate");
  PYLDIRUPDATEOPT options{};
  options.Signature = PYLDIRUPDATEOPT_SIGNATURE;
  options.Version = 1;
  options.Options = static_cast<uint32_t>(intParam(62));
  copyName(37, options.UserId);
  copyName(38, options.Password);
  PYLBUFFER item;
  if (!readItem(item)) return refuse(PYLRC_INVALID_PARAMETER, "ip[66] beyond op[33]");
  const HPYL handle = handleParam(0);
  PYLJNI_LINE(Args, "remove=%d hPyl=%lx options=%lu user=%s password=%s itemLength=%lu",
              remove ? 1 : 0, static_cast<unsigned long>(handle),
              static_cast<unsigned long>(options.Options), options.UserId,
              options.Password[0] ? "********" : "(none)", static_cast<unsigned long>(item.BufLen));
  PYLJNI_DUMP("directory item", item.pBuffer, item.BufLen);
  const int32_t ok = remove ? pylDirDeleteItem(handle, &options, &item)
                            : pylDirUpdateItem(handle, &options, &item);
  // The password does not outlive the call.
  volatile char* secret = options.Password;
  for (size_t i = 0; i < sizeof options.Password; ++i) secret[i] = 0;
  return ok ? 0 : 1;
}

// The item grows in a native copy: the Java array's bytes with room for the
// new text, handed back as a new array.
namespace {

void grownItem(JByteArray& source, uint32_t length, size_t extra, std::vector<uint8_t>& copy,
               PYLBUFFER& item) {
  const uint8_t* bytes = source.data();
  if (bytes) copy.assign(bytes, bytes + length);
  copy.resize(length + extra + PYLDIRITEM_HEAD + 16);
  item = PYLBUFFER{0, static_cast<uint32_t>(copy.size()), copy.data()};
}

}  // namespace

int VelaJxOper::dirSetItemDN() {
  PYLJNI_TRACE("VelaJxOper::dirSetItemDN");
  PYLBUFFER given;
  if (!readItem(given)) return refuse(PYLRC_INVALID_PARAMETER, "ip[66] beyond op[33]");
  JString dn;
  strParam(34, dn);
  const std::string text = textOr(dn);
  PYLJNI_LINE(Args, "itemLength=%lu dn=%s", static_cast<unsigned long>(given.BufLen),
              orNull(dn.c_str()));
  std::vector<uint8_t> copy;
  PYLBUFFER item;
  grownItem(m_extra, given.BufLen, text.size(), copy, item);
  if (!pylDirSetDnEx(&item, text.c_str())) return 1;
  writeItem(item);
  return 0;
}

int VelaJxOper::dirSetDirItem() {
  PYLJNI_TRACE("VelaJxOper::dirSetDirItem");
  PYLBUFFER given;
  if (!readItem(given)) return refuse(PYLRC_INVALID_PARAMETER, "ip[66] beyond op[33]");
  JString name, value;
  strParam(35, name);
  strParam(36, value);
  const std::string attribute = textOr(name), text = textOr(value);
  PYLJNI_LINE(Args, "itemLength=%lu name=%s value=%s", static_cast<unsigned long>(given.BufLen),
              orNull(name.c_str()), orNull(value.c_str()));
  std::vector<uint8_t> copy;
  PYLBUFFER item;
  grownItem(m_extra, given.BufLen, attribute.size() + text.size(), copy, item);
  if (!pylDirSetItemEx(&item, attribute.c_str(), text.c_str())) return 1;
  writeItem(item);
  return 0;
}

}  // namespace pyljni

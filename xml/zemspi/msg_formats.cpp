// The format list: every record group and XML document definition of the
// repository, found by one subtree search and named by identifier texts
// read back from the entries' DNs.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "format_dn.h"
#include "spi_errors.h"
#include "spi_names.h"
#include "vobcore/repository.h"
#include "vobmf/msg_format_manager.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/allocation.h"
#include "vobutil/pool_ctrl.h"
#include "vobutil/uni_string.h"
#include "zemspi/zemspi.h"

namespace {

constexpr const char* kFormatFilter = "(|(mdrtype=Group)(mdrtype=XmlDocument))";

VobMutex g_listLock;
VobPoolCtrl g_listCtrl;
VobPoolCtrlList g_listPool;

// The repository of the list, on the process's shared connection; kept
// for the life of the process.
VobRepository& listRepository() {
  return vobPoolGet<VobRepository>(g_listCtrl, g_listLock, g_listPool, [] {
    auto repository = std::make_unique<VobRepository>();
    vobInitMsgFormatApi();
    return repository.release();
  });
}

// A NULL-terminated array of malloc texts, freed whole unless released.
class FormatArray {
 public:
  explicit FormatArray(size_t count)
      : slots_(static_cast<char**>(vobMalloc((count + 1) * sizeof(char*)))) {
    std::memset(slots_, 0, (count + 1) * sizeof(char*));
  }
  ~FormatArray() { zemSPIFreeFmtArray(slots_); }
  FormatArray(const FormatArray&) = delete;
  FormatArray& operator=(const FormatArray&) = delete;

  void set(size_t at, const std::string& text) {
    slots_[at] = static_cast<char*>(vobMalloc(text.size() + 1));
    std::memcpy(slots_[at], text.c_str(), text.size() + 1);
  }
  char** release() { return std::exchange(slots_, nullptr); }

 private:
  char** slots_;
};

}  // namespace

char** zemSPIGetMsgFmtsImpl() {
  VobLdapSearchInterface& dir = VobMsgFormatManager::get(listRepository());
  const std::u16string rootDn = dir.getRootDn();
  VobSearchSet request(rootDn);
  request.add("cn", std::u16string());
  VobSearchSetList results;
  dir.search(results, request, kFormatFilter, 2);

  const std::string root = VobUniString(rootDn).toString();
  FormatArray array(results.size());
  for (size_t i = 0; i < results.size(); ++i)
    array.set(i, zemspi::toNative(zemspi::formatIdFromDn(results[i].getDn(), root).toString()));
  return array.release();
}

extern "C" char** zemSPIGetMsgFmts(char** errmsg) {
  char** list = zemspi::guarded(errmsg, static_cast<char**>(nullptr), [] {
    return zemSPIGetMsgFmtsImpl();
  });
  if (list && errmsg) *errmsg = nullptr;
  return list;
}

extern "C" void zemSPIFreeFmtArray(char** array) {
  if (!array) return;
  for (char** text = array; *text; ++text) std::free(*text);
  std::free(array);
}

#include "fields/conversion_module.h"

#include <map>
#include <memory>
#include <mutex>

#include "frame/member_trace.h"
#include "frame/raise.h"
#include "oslayer/shared_library.h"
#include "zemutil/error_raise.h"

RAS1_DEFINE_UNIT("ZEMXHF");

namespace zemxhf {

namespace {

constexpr uint32_t kConversionNotInstalled = 20701;
constexpr const char* kEntryName =
    "_Z13zemAxConvFuncR10ZemMessageRK6ZemStrRK20ZemMsgConvertOptionsPS_";

struct Libraries {
  std::mutex lock;
  std::string name = "zemxhfc";
  // Loaded libraries stay loaded for the life of the process.
  std::map<std::string, std::unique_ptr<osl::SharedLibrary>> loaded;
};

Libraries& libraries() {
  static Libraries* instance = new Libraries;
  return *instance;
}

}  // namespace

void setConversionLibraryName(const std::string& name) {
  Libraries& l = libraries();
  std::lock_guard<std::mutex> guard(l.lock);
  l.name = name;
}

ZemAxConvModule::ZemAxConvModule() {
  ZEMXHF_TRACE("ZemAxConvModule::ZemAxConvModule");
  Libraries& l = libraries();
  std::lock_guard<std::mutex> guard(l.lock);
  std::unique_ptr<osl::SharedLibrary>& library = l.loaded[l.name];
  if (!library) {
    auto candidate = std::make_unique<osl::SharedLibrary>();
    if (!candidate->load(l.name)) {
      trc.flow("Failed to load ", l.name, ": ", candidate->error());
      l.loaded.erase(l.name);
      raise(kConversionNotInstalled, "The Conversion Engine is not installed.",
            "ZemAxConvModule::ZemAxConvModule", __LINE__);
    }
    library = std::move(candidate);
  }
  entry_ = reinterpret_cast<ConversionEntry>(library->symbol(kEntryName));
  if (!entry_) trc.error("No conversion entry in ", l.name, ": ", library->error());
  ZEM_CHECK(entry_ != nullptr, "conversion_module.cpp");
}

void ZemAxConvModule::call(ZemMessage& source, const ZemStr& name,
                           const ZemMsgConvertOptions& options, ZemMessage* target) const {
  entry_(source, name, options, target);
}

}  // namespace zemxhf

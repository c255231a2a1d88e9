/*
 * Creates schema objects through a factory function in a library that is loaded on first use and
 * then shared.
 */
#include "vobdom/xml_schema.h"

#include "pool_list.h"
#include "vobutil/shared_lib.h"

namespace {

constexpr const char* kLibraryName = "zemmdr";
constexpr const char* kFactoryName = "zemCreateVobXmlSchema";

VobPoolCtrl libraryCtrl;
VobMutex libraryMutex;

void releaseLibrary() { delete static_cast<VobSharedLib*>(libraryCtrl.release()); }

void loadLibrary() {
  if (!libraryCtrl.needInit()) return;
  try {
    auto* library = new VobSharedLib(kLibraryName, true, false);
    libraryCtrl.initOk(library, releaseLibrary, vobDomPoolList(), nullptr);
  } catch (const VobError& error) {
    // The failure is recorded in the control, as a success would be, instead of leaving the loader
    // as an exception.
    libraryCtrl.initError(error, releaseLibrary, vobDomPoolList(), nullptr);
  }
}

}  // namespace

VobXmlSchema* VobXmlSchema::getXmlSchema(const VobXmlDocDef& definition) {
  auto* library = static_cast<VobSharedLib*>(libraryCtrl.get(libraryMutex, loadLibrary));
  // The cast is unchecked: the exported function must have exactly this signature.
  auto create = reinterpret_cast<VobCreateXmlSchemaFunction>(library->getFuncAddress(kFactoryName));
  return create(definition);
}

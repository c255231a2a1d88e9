/*
 * Stores function library definitions in the conversion tests' directory and reaches into the main
 * test library for its counters. The definitions carry names but no function lists, so a look-up
 * has to open the real libraries. The counter calls go through the same shared library by name,
 * and so see the counts that evaluations left there.
 */
#include "stored_libraries.h"

#include <memory>
#include <string>

#include "conv_fixture.h"
#include "vobcore/impl/rep_interface.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/shared_lib.h"

namespace ufl_test {
namespace {

// Empty lists: the loader reads the names from the library files.
constexpr const char16_t* kStored[] = {u":conv:ufltest", u":conv:ufltest_b", u":ufltest_root"};

VobSharedLib& mainLibrary() {
  static VobSharedLib library("ufltest");
  return library;
}

}  // namespace

void storeLibraries() {
  // The initializer of a function-local static runs once even with several threads, so repeated
  // calls from other suites add no second copy of a definition.
  static const bool stored = [] {
    VobMsgFormatModule::install();
    VobStanzaDirImpl dir(nullptr, "", conv_test::directoryUrl());
    for (const char16_t* name : kStored) {
      const VobId id = VobFuncLibDefDomain::getInstance().parseId(name);
      // The stanza is created by the id's own domain, which makes the downcast on the next line
      // valid.
      std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
      static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<FunctionLibrary/>");
      dir.add(*stanza);
    }
    return true;
  }();
  (void)stored;
}

int initCount() {
  // The symbol comes back untyped, so the cast must match the C signature in the test library.
  return reinterpret_cast<int (*)()>(mainLibrary().getFuncAddress("uflInitCount"))();
}

int evalCount() {
  return reinterpret_cast<int (*)()>(mainLibrary().getFuncAddress("uflEvalCount"))();
}

void closeDocument() {
  reinterpret_cast<void (*)()>(mainLibrary().getFuncAddress("uflCloseDocument"))();
}

}  // namespace ufl_test

#include "func_lib_importer.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <cstdio>
#include <iostream>

#include "func_lib_import_cmd_line.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"
#include "vobmf/func_lib_def.h"
#include "vobtool/cmd_line.h"
#include "vobtool/mf_rdf_writer.h"
#include "vobtool/tool_messages.h"
#include "vobtool/utility_helper.h"
#include "vobutil/error.h"
#include "vobutil/return_codes.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "zemconv/user_func_lib.h"
#include "zemutil/error_handler.h"
#include "zemutil/error_raise.h"

RAS1_DEFINE_UNIT("ZEMUFIMP");

namespace {

// A name with a folder is a file the user named; anything else is a bare
// library name the engine's loader searches for.
bool isPath(const std::string& library) {
  return library.find_first_of("/\\") != std::string::npos;
}

}  // namespace

ZemFuncLibImporter::ZemFuncLibImporter(std::unique_ptr<VobStanzaDir> dir,
                                       const ZemFuncLibImportCmdLineParser& parser)
    : VobImporter(dir.get()), m_dir(std::move(dir)), m_parser(parser) {
  setOvrMode(parser.overwrite());
  setVerboseMode(parser.verbose());
}

ZemFuncLibImporter::~ZemFuncLibImporter() = default;

void ZemFuncLibImporter::go() {
  VOB_TRACE_ENTRY();
  xercesc::XMLPlatformUtils::Initialize();
  const VobId nameSpace =
      m_parser.nameSpace().isRoot() ? m_parser.nameSpace() : m_parser.nameSpace().makeAbs();
  queueNamespacePath(nameSpace);
  const std::vector<std::string>& libraries = m_parser.argList();
  if (libraries.empty()) VobCmdError::trace(VobUtilityErrorMsg::emptyFileList(), false);
  bool first = true;
  size_t failed = 0;
  for (const std::string& library : libraries) {
    if (first) std::printf("\nLoading...\n");
    first = false;
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - \nUser function library:\n  " << library << "\n  Loading..."
                       << std::flush;
    const bool loaded = importLibrary(library, nameSpace);
    if (!loaded) ++failed;
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - " << (loaded ? "\n  Loaded." : "\n  Failed.") << std::flush;
  }
  if (!m_stanzaList.empty()) {
    std::printf("\nImporting...\n\n");
    std::fflush(stdout);
    addToLdap();
  }
  if (failed > 0) failRun(failed, libraries.size());
}

void ZemFuncLibImporter::failRun(size_t failed, size_t libraries) {
  // What was imported stays. The store is disconnected as on success, which
  // the totals "with error" leave out, so that one that cannot be written
  // reports that instead.
  if (!m_stanzaList.empty()) dir().disconnect();
  // The last report may end without a line break.
  std::printf("\nERROR: %zu of %zu user function libraries could not be loaded.\n", failed,
              libraries);
  std::fflush(stdout);
  printTotal(std::cout, true);
  std::cout.flush();
  VobUtilityHelper::appExit(1);
}

bool ZemFuncLibImporter::importLibrary(const std::string& library, const VobId& nameSpace) {
  ZemErrorCollector errors;
  std::unique_ptr<ZemUserFuncLib> loaded =
      isPath(library)
          ? std::make_unique<ZemUserFuncLib>(ZemUserFuncLib::FromFile{}, library.c_str(), errors)
          : std::make_unique<ZemUserFuncLib>(library.c_str(), errors);
  if (!errors.getErrors().empty()) {
    std::printf("\nLoading of the user function library:\n  %s \n  FAILED.", library.c_str());
    if (m_parser.verbose()) {
      std::printf("\n  Errors:\n");
      for (const auto& error : errors.getErrors())
        std::printf("    %s\n", error->getErrString().c_str());
    }
    std::fflush(stdout);
    return false;
  }
  std::fflush(stdout);
  // A file name such as libx.so.1 leaves a dot in the name, which the domain
  // reads as a namespace: the entry would get only the last part as name.
  if (!loaded->getDef().id().scope().isNull())
    vobRaise(
        VOB_RC(VOBRC_INVALID_IDSTR), 1, VobError::ERROR,
        {"ZemFuncLibImporter::importLibrary", static_cast<uint32_t>(__LINE__), __FILE__, "1.0"},
        "The name of the user function library \"" + library + "\" holds a \".\".");
  std::unique_ptr<VobStanza> stanza = prepareStanza(nameSpace, loaded->getDef());
  if (isAlreadyInList(stanza.get())) {
    const std::u16string id = stanza->id().toString();
    VobCmdError::trace("The user function library with name \"" +
                           vobToMbcs(id.c_str(), static_cast<uint32_t>(id.size()), false) +
                           "\" is already in the list for importing.",
                       false);
  }
  queueStanza(std::move(stanza));
  return true;
}

VobId ZemFuncLibImporter::prepareObjId(const std::u16string& name, const VobId& nameSpace) {
  VobId id = VobFuncLibDefDomain::getInstance().newId();
  id.set(name, nameSpace, true);
  return id;
}

std::unique_ptr<VobStanza> ZemFuncLibImporter::prepareStanza(const VobId& nameSpace,
                                                             const VobFuncLibDef& def) {
  const VobId id = prepareObjId(def.id().name(), nameSpace);
  VobObjectImpl& impl = const_cast<VobObjectImpl&>(def.impl());
  impl.setId(id);
  std::unique_ptr<VobStanza> stanza =
      VobMfRdfWriter().fillStanza(&def, def.domain().createFreeForm().release());
  if (!stanza)
    vobCheck(__FILE__, __LINE__, "Internal error: pStanza", VOB_RC(VOBRC_INTERNAL_ERROR));
  return stanza;
}

bool ZemFuncLibImporter::isAlreadyInList(const VobStanza* stanza) const {
  if (stanza == nullptr) zemThrowCheck("pStanza", __LINE__, "zemufimp/zemufimp");
  for (const VobStanza* prepared : m_stanzaList)
    if (prepared->id() == stanza->id()) return true;
  return false;
}

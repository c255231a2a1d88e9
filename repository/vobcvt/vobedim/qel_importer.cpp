/*
 * Runs the import in two phases. go() reads the one INI file, scopes each definition to the
 * destination namespace, queues it as a stanza and collects variant, row filter and column filter
 * entries in memory. A first addToLdap() then stores the namespaces and definitions, and a second
 * one the dictionary objects. The changed flags record which entry sets gained something in the
 * loop.
 */
#include "qel_importer.h"

#include <iostream>

#include "ini_reader.h"
#include "qel_cmd_line.h"
#include "vobcore/impl/domain.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobtool/mf_rdf_writer.h"
#include "vobtool/tool_messages.h"
#include "vobtool/utility_helper.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBEDIM");

// The base class is initialised before the members, so dir.get() is taken while dir still holds
// the directory; the later move only passes on ownership. The command line is kept by reference
// and must outlive the importer.
VobQelImporter::VobQelImporter(std::unique_ptr<VobStanzaDir> dir,
                               const VobQelImporterCmdLine& cmdLine)
    : VobImporter(dir.get()), m_cmdLine(cmdLine), m_repository(std::move(dir)) {
  setOvrMode(cmdLine.overwrite());
  setVerboseMode(cmdLine.verbose());
}

VobQelImporter::~VobQelImporter() = default;

void VobQelImporter::addDefinition(const VobCountRef<VobGroupDefImpl>& def,
                                   const VobId& nameSpace) {
  // The scope has to be set before fillStanza() runs, because the stanza is filled from the
  // definition's own peer.
  VobId id = def->id();
  id.setScope(nameSpace);
  def->setId(id);
  std::unique_ptr<VobStanza> stanza =
      VobMfRdfWriter().fillStanza(def->getPeer(), def->domain().createFreeForm().release());
  queueStanza(std::move(stanza));
}

void VobQelImporter::go() {
  VOB_TRACE_ENTRY(<< "");
  queueNamespacePath(m_cmdLine.nameSpace());
  const std::vector<std::string> files = VobUtilityHelper::globArgs(m_cmdLine.argList());
  // One pattern argument can match no file or several, so the count is tested after expansion and
  // files[0] relies on both tests.
  if (files.empty()) VobCmdError::trace(VobUtilityErrorMsg::emptyQelIniFileList(), false);
  if (files.size() > 1) VobCmdError::trace(VobUtilityErrorMsg::extraQelIniFileList(), false);
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - fname(" << files[0] << ") " << std::flush;

  // The whole file is read and every definition built before anything is
  // written: a bad file leaves the directory untouched.
  const std::unique_ptr<VobQelMsgDefSource> reader = vobQelCreateIniFileReader();
  const std::unique_ptr<VobQelMsgDefIterator> definitions = reader->read(files[0].c_str());
  m_user = m_cmdLine.userName();
  // Loaded before the loop, so that an entry put below takes the place of an equal one already in
  // its set.
  loadDictionaries();
  const VobId& nameSpace = m_cmdLine.nameSpace();
  for (; definitions->hasCurrent(); definitions->next()) {
    const VobQelName& name = definitions->name();
    // A skipped definition leaves neither a group nor dictionary entries. "Order*" based on
    // message V1 is reported as "Order*(V1)".
    if (!name.name.empty() && name.name.back() == '*') {
      std::cout << "Wildcard format names are not supported: " << name.name;
      if (name.m_isMsgBased) std::cout << "(" << name.msgName << ")";
      std::cout << std::endl;
      continue;
    }
    addDefinition(definitions->groupDef(), nameSpace);
    if (name.m_isMsgBased && definitions->hasDiscriminator()) {
      auto variant = std::make_unique<VobQelVariantEntry>(name, m_user, nameSpace);
      // The row filter is built from the variant, so this must come before the variant is moved
      // into its set.
      auto row = std::make_unique<VobQelRowFilterEntry>(*variant, definitions->discriminator());
      m_variantSet.put(std::move(variant));
      m_variantsChanged = true;
      m_rowFilterSet.put(std::move(row));
      m_rowFiltersChanged = true;
    }
    if (!definitions->filterPaths().empty()) {
      m_columnFilterSet.put(std::make_unique<VobQelColumnFilterEntry>(
          name, definitions->filterPaths(), m_user, nameSpace));
      m_columnFiltersChanged = true;
    }
  }
  addToLdap();
  // The definitions are already stored; with the list emptied, the second addToLdap() sends just
  // the dictionaries.
  m_stanzaList.clear();
  writeDictionaries();
  // The dictionaries are shared and get rewritten even without -o, which therefore governs the
  // first write alone.
  setOvrMode(true);
  addToLdap();
}

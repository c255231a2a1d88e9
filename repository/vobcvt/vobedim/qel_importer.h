// The import of one message-editor INI file: the destination namespace and
// its enclosing namespaces, one group definition per INI definition, then
// the two dictionary objects of the editor ("Quelmsg_DataVariants" and
// "Quelmsg_DataFilters") with the entries of the imported definitions.
// The whole file is read and every definition built before the first write.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dict_entries.h"
#include "vobcore/count_ref.h"
#include "vobcore/repository.h"
#include "vobtool/importer.h"

class VobGenDomain;
class VobGenObject;
class VobGroupDefImpl;
class VobObject;
class VobQelImporterCmdLine;
class VobStanza;
class VobStanzaDir;

// The generic domain "Dictionary" of the editor's shared objects.
const VobGenDomain& vobQelDictionaryDomain();

class VobQelImporter : public VobImporter {
 public:
  // The repository made over the directory owns it.
  VobQelImporter(std::unique_ptr<VobStanzaDir> dir, const VobQelImporterCmdLine& cmdLine);
  ~VobQelImporter() override;

  void go();

 private:
  void addDefinition(const VobCountRef<VobGroupDefImpl>& def, const VobId& nameSpace);
  VobCountRef<VobObject> findDictObject(const char* name);
  void loadDictionaries();
  void writeDictionaries();

  const VobQelImporterCmdLine& m_cmdLine;
  VobRepository m_repository;
  std::string m_user;
  VobCountRef<VobObject> m_variantsObject;
  VobCountRef<VobObject> m_filtersObject;
  std::vector<std::u16string> m_keptFilterEntries;
  bool m_variantsChanged = false;
  VobQelEntrySet<VobQelVariantEntry> m_variantSet;
  bool m_rowFiltersChanged = false;
  VobQelEntrySet<VobQelRowFilterEntry> m_rowFilterSet;
  bool m_columnFiltersChanged = false;
  VobQelEntrySet<VobQelColumnFilterEntry> m_columnFilterSet;
};

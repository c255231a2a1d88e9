// The import of user function libraries: each library is loaded through
// the conversion engine, which checks its table and builds its repository
// definition; the definition is moved into the destination namespace and
// prepared as a stanza. A library that fails to load is reported and left
// out. Every library is prepared before the first write.
#pragma once

#include <memory>
#include <string>

#include "vobcore/id.h"
#include "vobtool/importer.h"

class VobFuncLibDef;
class VobStanza;
class VobStanzaDir;
class ZemFuncLibImportCmdLineParser;

class ZemFuncLibImporter : public VobImporter {
 public:
  ZemFuncLibImporter(std::unique_ptr<VobStanzaDir> dir,
                     const ZemFuncLibImportCmdLineParser& parser);
  ~ZemFuncLibImporter() override;

  void go();
  std::unique_ptr<VobStanza> prepareStanza(const VobId& nameSpace, const VobFuncLibDef& def);
  static VobId prepareObjId(const std::u16string& name, const VobId& nameSpace);
  bool isAlreadyInList(const VobStanza* stanza) const;

 private:
  // Loads one library and queues its stanza; false when it failed.
  bool importLibrary(const std::string& library, const VobId& nameSpace);

  std::unique_ptr<VobStanzaDir> m_dir;
  const ZemFuncLibImportCmdLineParser& m_parser;
};

// The import of user function libraries: each library is loaded through
// the conversion engine, which checks its table and builds its repository
// definition; the definition is moved into the destination namespace and
// prepared as a stanza. A library that fails to load is reported and left
// out; the others are still imported, and the run then ends with an error
// that counts the failed ones. Every library is prepared before the first
// write.
#pragma once

#include <cstddef>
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
  // Keeps what was imported, reports the failed libraries and the totals
  // with error and ends the run with exit code 1.
  [[noreturn]] void failRun(size_t failed, size_t libraries);

  std::unique_ptr<VobStanzaDir> m_dir;
  const ZemFuncLibImportCmdLineParser& m_parser;
};

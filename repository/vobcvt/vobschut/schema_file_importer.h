// The import of schema and DTD files: each file is read whole, recognised
// (an XML Schema document, a DTD, or neither), checked against the import
// mode and prepared as one definition: an XML schema definition holding
// the document, or an XML entity definition holding the DTD. Nothing a
// file refers to is read. Every file is prepared before the first write.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "schema_recognizer.h"
#include "vobcore/id.h"
#include "vobcore/repository.h"
#include "vobtool/importer.h"

class VobStanza;
class VobStanzaDir;
class VobXmlSchemaImportCmdLineParser;

enum VobSchemaFileKind : int32_t {
  VOB_SCHEMA_FILE_NONE = 0,
  VOB_SCHEMA_FILE_DTD = 1,
  VOB_SCHEMA_FILE_XML_SCHEMA = 2,
  VOB_SCHEMA_FILE_OTHER_XML = 10
};

class VobXmlSchemaFileImporter : public VobImporter {
 public:
  // The repository made over the directory owns it.
  VobXmlSchemaFileImporter(std::unique_ptr<VobStanzaDir> dir,
                           const VobXmlSchemaImportCmdLineParser& parser);
  ~VobXmlSchemaFileImporter() override;

  void go();
  // Runs the recognizer's passes over the bytes; 0 after a warning.
  VobSchemaFileKind recognize(const std::string& bytes, const std::string& fileName);
  std::unique_ptr<VobStanza> prepareStanza(const std::string& fileName, const VobId& nameSpace,
                                           const std::u16string& contents, VobSchemaFileKind kind);
  std::string constructName(const std::string& fileName) const;

 private:
  const VobXmlSchemaImportCmdLineParser& m_parser;
  std::unique_ptr<VobSchemaRecognizer> m_recognizer;
  VobRepository m_repository;
};

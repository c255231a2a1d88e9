// Generators of vobschgn: each takes Group definitions one by one and
// writes one document (a DTD or an XML Schema). process walks the chosen
// formats; without an output file each format is written to a file of its
// own in the current folder and the generator is reset after it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "schema_gen_cmd_line.h"
#include "vobcore/count_ref.h"
#include "vobcore/id.h"
#include "vobcore/object.h"
#include "vobtool/dtd_generator.h"

class VobDataDef;
class VobGroupDef;
class VobGroupItem;
class VobOutputStream;
class VobRepository;

class VobSchemaGenerator {
 public:
  explicit VobSchemaGenerator(VobRepository& repository) : m_repository(repository) {}
  virtual ~VobSchemaGenerator() = default;
  VobSchemaGenerator(const VobSchemaGenerator&) = delete;
  VobSchemaGenerator& operator=(const VobSchemaGenerator&) = delete;

  virtual void addFormat(const VobGroupDef& group) = 0;
  virtual void reset() = 0;
  virtual void write(VobOutputStream& stream) = 0;
  virtual bool isXmlSchema() const = 0;

  // Adds each format and prints "Exported <id>": in per-format mode once
  // its own file is written, else when writeFile has written the one file.
  // Returns the number of ids.
  size_t process(const std::vector<VobId>& ids);
  // Writes the document as the whole of the file; one that cannot be
  // written raises an error naming it and leaves an old file as it was.
  void writeFile(const std::string& path);
  void setFilePerFormat(bool on) { m_filePerFormat = on; }

 protected:
  VobRepository& repository() { return m_repository; }

 private:
  VobRepository& m_repository;
  void reportExported();

  bool m_filePerFormat = false;
  bool m_verbose = true;
  std::vector<std::string> m_exported;  // ids whose file is not written yet
};

// DTDs in the ordered or unordered style, over the repository tools' DTD
// collector and writer.
class VobSchemaDtdGenerator : public VobSchemaGenerator {
 public:
  VobSchemaDtdGenerator(VobRepository& repository, const VobDtdOptions& options);
  void addFormat(const VobGroupDef& group) override;
  void reset() override { m_elements.clear(); }
  void write(VobOutputStream& stream) override;
  bool isXmlSchema() const override { return false; }

 private:
  VobDtdGenerator m_elements;
};

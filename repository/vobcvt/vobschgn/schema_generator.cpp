/*
 * Collects message formats from the repository into a document and writes it to disk. process
 * feeds each format to the derived generator's addFormat; in per-format mode it also writes and
 * resets after each one, otherwise the caller has to call writeFile once process has returned. Ids
 * wait in m_exported until a write succeeds and are reported then.
 */
#include "schema_generator.h"

#include <iostream>
#include <sstream>

#include "vobcore/accessor_error.h"
#include "vobcore/repository.h"
#include "vobmf/group_def.h"
#include "vobutil/error.h"
#include "vobutil/output_stream.h"
#include "vobutil/text_conversion.h"
#include "vobutil/whole_file.h"

namespace {

std::string mbcs(const std::u16string& text) {
  return vobToMbcs(text.c_str(), static_cast<uint32_t>(text.size()), false);
}

// "<name><extension>" in the current folder; a name that would reach
// elsewhere is refused.
std::string formatFileName(const VobId& id, const char* extension) {
  const std::string name = mbcs(id.name());
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
    vobRaise(VOB_RC(VOBRC_INVALID_VALUE), 1, VobError::ERROR,
             {"VobSchemaGenerator::process", __LINE__, __FILE__, "1.0"},
             "Format name '" + id.print() + "' cannot name a file");
  return name + extension;
}

template <typename T>
const T& castTo(const VobObject& object) {
  const T* cast = static_cast<const T*>(T::rttiClassInfo().constPtrCast(&object));
  // A null cast means the object is of another class; badCast must not return, as the next line
  // dereferences the pointer.
  if (!cast) VobAccessorError::badCast(object, T::rttiClassInfo());
  return *cast;
}

}  // namespace

size_t VobSchemaGenerator::process(const std::vector<VobId>& ids) {
  for (const VobId& id : ids) {
    VobCountRef<VobObject> object = m_repository.get(id);
    const VobGroupDef& group = castTo<VobGroupDef>(*object);
    // The local reference ends with this iteration, yet without per-format mode the document is
    // written only after the whole loop.
    object->pin();
    addFormat(group);
    m_exported.push_back(mbcs(id.toString()));
    if (m_filePerFormat) {
      writeFile(formatFileName(id, isXmlSchema() ? ".xsd" : ".dtd"));
      // Without this, the second file would hold the first format as well.
      reset();
    }
  }
  return ids.size();
}

void VobSchemaGenerator::writeFile(const std::string& path) {
  // Built in memory first, so an error while generating leaves the file on disk untouched.
  std::ostringstream text;
  VobStdOutputStream stream(text);
  write(stream);
  if (!vobReplaceFile(path, text.str()))
    vobRaise(VOB_RC(VOBRC_NOT_ACCESSIBLE), 1, VobError::ERROR,
             {"VobSchemaGenerator::writeFile", __LINE__, __FILE__, "1.0"},
             "Cannot write the file '" + path + "'");
  reportExported();
}

// A format counts as exported once the file that holds it is written: a
// failed write must not follow a line that says it succeeded.
void VobSchemaGenerator::reportExported() {
  if (m_verbose)
    for (const std::string& id : m_exported) std::cout << "Exported " << id << std::endl;
  // Cleared after each file, or the next one would report these ids again.
  m_exported.clear();
}

VobSchemaDtdGenerator::VobSchemaDtdGenerator(VobRepository& repository,
                                             const VobDtdOptions& options)
    : VobSchemaGenerator(repository), m_elements(options.unordered, options.repeatLimit) {}

void VobSchemaDtdGenerator::addFormat(const VobGroupDef& group) { m_elements.addFormat(group); }

void VobSchemaDtdGenerator::write(VobOutputStream& stream) {
  VobDtdWriter(m_elements, stream).write();
}

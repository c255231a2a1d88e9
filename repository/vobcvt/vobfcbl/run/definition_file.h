// The definition file: the stand-alone definitions of one conversion in
// their stored RDF/XML form, below the export file's root, an optional
// chain of "Namespace" elements and one "MessageFormats" element.
#pragma once

#include <string>
#include <vector>

#include "vobcore/count_ref.h"
#include "vobcore/impl/object_impl.h"

class VobCvtExporter {
 public:
  // Either text may be empty: no namespace, or standard output.
  VobCvtExporter(const std::string& outputFile, const std::string& namespaceName);
  ~VobCvtExporter();
  VobCvtExporter(const VobCvtExporter&) = delete;
  VobCvtExporter& operator=(const VobCvtExporter&) = delete;

  // The exporter of the running conversion, or null.
  static VobCvtExporter* current();
  bool add(VobObjectImpl* definition);
  // Whether a definition of that name was added.
  bool contains(const std::u16string& name) const;
  // Writes the file. Nothing at all is written when no definition was
  // added; a file that cannot be opened or written raises VobCvtError after
  // its message.
  void write();
  // The document as text, as write() puts it into the file.
  std::string document();
  size_t size() const { return m_definitions.size(); }

 private:
  std::string m_outputFile;
  std::string m_namespaceName;
  std::vector<VobCountRef<VobObjectImpl>> m_definitions;
};

// The repository export/import file: "VelaDirectory" holding nested
// "Namespace" elements, one container per definition kind and each
// definition as the root element of its stored RDF/XML text, with its
// name, version and description added. The writer builds the whole
// document before anything is written; the reader prepares every entry
// before the first is stored, so a malformed file stores nothing. The file
// is outside input: its depth and entry count are bounded and external
// entities are never read.
#pragma once

#include <xercesc/dom/DOM.hpp>

#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "vobcore/id.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/version.h"
#include "vobtool/importer.h"
#include "vobtool_export.h"

class VobDomain;
class VobNode;
class VobStanzaDir;

// The RDF syntax namespace the root element declares for "rdf".
VOBTOOL_EXPORT extern const char16_t* const kVobRdfSyntaxNs;

class VOBTOOL_EXPORT VobExportWriter {
 public:
  // With compatibility off ("-nocompat") every definition says 320.
  VobExportWriter(VobStanzaDir& dir, bool compat) : m_dir(dir), m_compat(compat) {}
  // The file of the selection below the root node, UTF-8 with declaration
  // and margins. Stored texts that are not well-formed become placeholders
  // and count as errors; any other failure raises before anything exists.
  std::string write(const VobNode& root);
  int32_t errorCount() const { return m_errors; }
  // Namespace and definition elements written; each is reported with
  // "retrieved" when verbose (the root namespace is neither).
  int32_t entryCount() const { return m_entries; }
  void setVerbose(bool on) { m_verbose = on; }

  // The version text a definition's entry gives in the file.
  static std::u16string versionText(const VobStanza& stanza, bool compat);

 private:
  void addNamespace(xercesc::DOMElement& parent, const VobNode& node,
                    std::vector<std::u16string>& path);
  void addDefinition(xercesc::DOMElement& container, const VobNode& node, const VobId& nameSpace);
  void retrieved(const VobId& id);

  VobStanzaDir& m_dir;
  bool m_compat;
  bool m_verbose = false;
  int32_t m_errors = 0;
  int32_t m_entries = 0;
};

class VOBTOOL_EXPORT VobImportFile : public VobImporter {
 public:
  // Bounds on what one file may hold.
  static constexpr int kMaxDepth = 256;
  static constexpr size_t kMaxEntries = 1000000;

  explicit VobImportFile(VobStanzaDir* dir) : VobImporter(dir) {}
  ~VobImportFile() override;

  // "-compat <text>" or "-nocompat" (320) for every definition.
  void forceVersion(const VobVersion& version) { m_forced = true, m_version = version; }
  // Parses the named file, or standard input for an empty name, and
  // prepares its entries.
  void read(const std::string& fileName);
  // Parses the file's text, in UTF-8 whatever its declaration says, and
  // prepares its entries; `source` names it in errors. Text over
  // kVobImportMaxFileSize bytes raises VOBRC_INVALID_VALUE.
  void readText(const std::string& utf8, const std::string& source);
  // Prepares the entries of a parsed document (the caller keeps it).
  void read(xercesc::DOMDocument& doc, const std::string& source);
  // Stores the prepared entries, then the descriptors that do not exist.
  void store();

  const std::vector<std::unique_ptr<VobStanza>>& prepared() const { return m_owned; }
  const std::vector<VobId>& descriptors() const { return m_descriptors; }

 private:
  struct Context;
  void readNode(const VobId& parent, xercesc::DOMNode& node, Context& context, int depth);
  void readNamespace(const VobId& parent, xercesc::DOMElement& element, int depth);
  void readDescription(xercesc::DOMElement& element, Context& context, bool conflict);
  void readContainer(const VobId& parent, xercesc::DOMElement& element, int depth);
  void readDefinition(const VobId& parent, xercesc::DOMElement& element, const VobDomain& domain,
                      bool formats);
  VobStanza& prepare(std::unique_ptr<VobStanza> stanza);

  std::vector<std::unique_ptr<VobStanza>> m_owned;
  std::vector<VobId> m_descriptors;
  std::set<std::u16string> m_shortNames;
  bool m_forced = false;
  VobVersion m_version;
};

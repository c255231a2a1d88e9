// The base of the importing tools: the deriving importer prepares stanzas,
// addToLdap writes them with the rules for entries that exist already
// (namespaces skipped or replaced, definitions replaced in overwrite mode,
// else an error), and printTotal reports the counts. VobContext refuses a
// repeated child element of one definition element; VobImpError raises or
// warns with the import error texts.
#pragma once

#include <xercesc/dom/DOMNode.hpp>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "vobtool_export.h"

class VobId;
class VobStanza;
class VobStanzaDir;

inline constexpr uint32_t VOBIMP_ERR_FILE_NOT_FOUND = 23200;
inline constexpr uint32_t VOBIMP_ERR_PARSE_FAILED = 23201;
inline constexpr uint32_t VOBIMP_ERR_UNEXPECTED_ROOT = 23202;
inline constexpr uint32_t VOBIMP_ERR_UNEXPECTED_ELEMENT = 23203;
inline constexpr uint32_t VOBIMP_ERR_UNEXPECTED_ATTR = 23204;
inline constexpr uint32_t VOBIMP_ERR_MISSING_ATTR = 23205;
inline constexpr uint32_t VOBIMP_ERR_CANNOT_CONVERT = 23207;
inline constexpr uint32_t VOBIMP_ERR_ALREADY_EXISTS = 23208;
inline constexpr uint32_t VOBIMP_ERR_DESCRIPTION_CONFLICT = 23209;

class VOBTOOL_EXPORT VobImpError {
 public:
  enum ErrorType : int32_t { Error = 0, Warning = 1 };

  // Error raises a full error of the repository layer; any other type
  // prints "WARNING: " and the message.
  static void error(uint32_t code, const char* codeName, const std::string& message, int32_t type);
  // The code's text filled with the two texts; returns false (Error throws).
  static bool error(uint32_t code, int32_t type, const std::u16string& first,
                    const std::u16string& second);
};

class VOBTOOL_EXPORT VobContext {
 public:
  enum Flag : uint32_t { MessageMap = 1, MessageFormat = 2, Description = 4, Definition = 8 };

  bool isOn(Flag flag) const { return (m_flags & flag) != 0; }
  // A flag already on raises the unexpected-element error naming the node.
  void turnOn(Flag flag, const xercesc::DOMNode* node);
  void setStanza(VobStanza* stanza) { m_stanza = stanza; }
  VobStanza* getStanza() const { return m_stanza; }
  static const char* toString(uint32_t flag);

 private:
  VobStanza* m_stanza = nullptr;
  uint32_t m_flags = 0;
};

class VOBTOOL_EXPORT VobImporter {
 public:
  explicit VobImporter(VobStanzaDir* dir) : m_dir(dir) {}
  VobImporter(const VobImporter&) = default;
  VobImporter& operator=(const VobImporter&) = default;
  virtual ~VobImporter() = default;

  void setVerboseMode(bool on) { m_verbose = on; }
  void setOvrMode(bool on) { m_overwrite = on; }
  // The totals and the disconnect of the directory: without error the
  // disconnect comes first, so a store that cannot be written (thrown as
  // VobError) never follows a total that says the import succeeded.
  void printTotal(std::ostream& os, bool withError);

  int32_t replacedCount() const { return m_replaced; }
  int32_t skippedCount() const { return m_skipped; }
  int32_t addedCount() const { return m_added; }

 protected:
  VobStanzaDir& dir();
  const VobStanzaDir& dir() const;
  // Writes the stanza list in order.
  void addToLdap();
  // Appends a stanza the importer keeps until it is destroyed.
  void queueStanza(std::unique_ptr<VobStanza> stanza);
  // Queues the namespace and each enclosing one below the root, outermost
  // first, so that missing ones are created; nothing for the root.
  void queueNamespacePath(const VobId& nameSpace);

  // Prepared by the deriving importer; not owned.
  std::vector<VobStanza*> m_stanzaList;

 private:
  void addNamespace(VobStanza& stanza, const std::u16string& typeName,
                    const std::u16string& entryName);
  void addEntry(VobStanza& stanza, const std::u16string& typeName, const std::u16string& entryName);

  VobStanzaDir* m_dir;
  std::vector<std::shared_ptr<VobStanza>> m_ownedStanzas;
  bool m_overwrite = false;
  bool m_verbose = true;
  int32_t m_replaced = 0;
  int32_t m_skipped = 0;
  int32_t m_added = 0;
};

// Writing a DOM node and everything below it as XML text, converted to an
// encoding, to a byte stream.
#pragma once

#include <xercesc/dom/DOM.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "vobdom/cnv_writer.h"
#include "vobdom_export.h"
#include "vobutil/output_stream.h"

// Writer options (any combination; other bits are ignored).
inline constexpr uint32_t VOB_WRITE_XML_DECL = 0x001;
inline constexpr uint32_t VOB_WRITE_MARGINS = 0x002;
inline constexpr uint32_t VOB_WRITE_DOCTYPE = 0x004;
inline constexpr uint32_t VOB_WRITE_ASCII = 0x008;
inline constexpr uint32_t VOB_WRITE_CHILDREN_ONLY = 0x010;
inline constexpr uint32_t VOB_WRITE_SPECIFIED_ONLY = 0x040;
inline constexpr uint32_t VOB_WRITE_CANONICAL = 0x080;
inline constexpr uint32_t VOB_WRITE_WIDE_MARGINS = 0x100;

// Writes the node (not null) to the stream and returns the encoding name
// used. `encoding` is in the process code page; null, empty and "NATIVE"
// mean UTF-8. A given `docType` takes the place of the document's own.
// Characters of text and attribute values that the encoding cannot hold are
// written as character references; elsewhere (names, comments, processing
// instructions) they become the encoding's substitution character, and
// *substitutions (when given) receives how many did.
VOBDOM_EXPORT std::u16string vobWriteNode(const xercesc::DOMNode* node, VobOutputStream& stream,
                                          uint32_t options, const char* encoding,
                                          const xercesc::DOMDocumentType* docType = nullptr,
                                          uint32_t* substitutions = nullptr);

// "<!DOCTYPE name PUBLIC "p" "s" [subset]>" and its shorter forms; empty
// for null.
VOBDOM_EXPORT std::u16string vobMakeDocTypeDecl(const xercesc::DOMDocumentType* docType);

// Does the whole writing in its constructor.
class VobRefPolicy;

class VOBDOM_EXPORT VobDomWriter {
 public:
  VobDomWriter(const xercesc::DOMNode* node, VobOutputStream& stream, uint32_t options,
               const char* encoding, const xercesc::DOMDocumentType* docType);
  VobDomWriter(const VobDomWriter&) = delete;
  VobDomWriter& operator=(const VobDomWriter&) = delete;
  ~VobDomWriter();

  const std::u16string& getEncoding() const { return m_encoding; }
  // Characters written as the encoding's substitution character.
  uint32_t getSubstitutions() const { return m_writer.getSubstitutions(); }

 private:
  using Node = const xercesc::DOMNode*;
  // Whether a node has siblings: a walk over a child list knows, a node
  // written on its own asks its neighbours.
  enum class Siblings { Ask, None, Some };

  void writeNode(Node node, int32_t level, Siblings siblings = Siblings::Ask);
  void writeChildNodes(Node node, int32_t level);
  void writeDoc(Node node, int32_t level);
  void writeDocType(Node node, int32_t level);
  void writeElement(Node node, int32_t level);
  void writeText(Node node, int32_t level, Siblings siblings);
  void writeCData(Node node, int32_t level, Siblings siblings);
  void writeComment(Node node, int32_t level);
  void writePi(Node node, int32_t level);
  void writeEnRef(Node node, int32_t level);
  void writeEntity(Node node, int32_t level);
  // Writes `body` indented and followed by a line end unless the node is
  // the only child of its parent.
  template <typename Body>
  void writeCharacterNode(Node node, int32_t level, Siblings siblings, Body body);
  void writeEndl();
  void writeOffset(int32_t level);
  bool isMarginsOn() const;
  bool has(uint32_t option) const { return (m_options & option) != 0; }

  std::u16string m_encoding;
  uint32_t m_options;
  const xercesc::DOMDocumentType* m_docType;
  VobCnvWriter m_writer;
  std::unique_ptr<VobRefPolicy> m_refs;
  // The escaped form of one text or attribute, its room kept for the next.
  std::u16string m_escaped;
};

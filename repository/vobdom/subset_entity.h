// A document's external DTD subset read as an external parameter entity
// referenced at the end of its internal subset, which means the same: the
// internal subset's declarations still come first and win, and the entity
// may hold what only external markup may (conditional sections, parameter
// entities inside declarations). Xerces-C 3.2.4 as Debian ships it loses a
// record for every external subset it reads; an entity it frees.
//
// Only the document's head changes: the external identifier is blanked
// (its place keeps every line and column before it) and the entity's
// declaration and reference go in before the internal subset closes.
#pragma once

#include <xercesc/framework/XMLBuffer.hpp>
#include <xercesc/sax/InputSource.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Where the prolog names an external DTD, in units of the prolog.
struct VobSubsetPlan {
  size_t idBegin = 0;  // the external identifier, keyword to closing quote
  size_t idEnd = 0;
  size_t insertAt = 0;  // the ']' closing the internal subset, or the '>'
  bool hasInternalSubset = false;
};

enum class VobPrologScan { Found, None, NeedMore };

// Reads the prolog from head; NeedMore when head ends inside it and more
// bytes may follow (atEnd false).
VobPrologScan vobPlanSubsetEntity(std::u16string_view head, bool atEnd, VobSubsetPlan& plan);

// What the parse must know of a rewritten head.
struct VobSubsetEntity {
  bool active = false;
  std::u16string name;  // the parameter entity's name
  XMLFileLoc line = 0;  // where the inserted text begins
  XMLFileLoc column = 0;
  XMLFileLoc length = 0;       // characters inserted
  bool declared = false;       // the parse met the entity's declaration
  bool resolved = false;       // and asked for its text
  XMLSize_t subsetLength = 0;  // the internal subset's text before it
  std::u16string publicId;
  std::u16string systemId;

  // A position the parser reports in the document entity, as it stands in
  // the document's own text.
  void place(XMLFileLoc& atLine, XMLFileLoc& atColumn) const;
};

// The source the parse reads: its head rewritten when it names an external
// subset in UTF-16 or an ASCII-compatible encoding, else as it was. Null when the
// source does not open (the original then reports what it reports).
std::unique_ptr<xercesc::InputSource> vobSubsetAsEntity(const xercesc::InputSource& original,
                                                        VobSubsetEntity& entity);

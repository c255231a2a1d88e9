// Bounds on what a document type declaration makes Xerces-C expand where
// its security manager counts no expansions: a general entity named in an
// attribute default, and the defaults together. Checked as each entity or
// default is declared, so that a nest of entities, each naming the one
// before ten times, is refused before anything is expanded.
#pragma once

#include <xercesc/validators/DTD/DTDAttDef.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "vobdom_export.h"

class VOBDOM_EXPORT VobEntityBounds {
 public:
  // Characters one general entity may expand to, and all attribute
  // defaults together hold (10^6 characters take about a minute).
  static constexpr uint64_t kMaxExpansion = 1u << 16;

  // The refusal's text when the general entity, with the entities it names
  // expanded, would exceed the bound; empty otherwise. Parameter entities
  // and external ones (read as empty text) count nothing.
  std::u16string declare(const xercesc::DTDEntityDecl& decl, bool isPEDecl);
  // The refusal's text when the defaults declared so far exceed the bound.
  std::u16string addDefault(const xercesc::DTDAttDef& def);

 private:
  // Expanded sizes of the general entities declared so far, by name.
  std::unordered_map<std::u16string, uint64_t> m_sizes;
  uint64_t m_defaultsSize = 0;
};

/*
 * Finds a concrete element to stand for an abstract one, and tests a sample value against the
 * patterns along its type's derivation chain. Both are walks over the schema model that change
 * nothing and keep a set of visited nodes, so a cycle ends them. Failure is reported through the
 * result, a null pointer or the refusing pattern, and the caller decides what to raise.
 */
#include "xmlsample/sample_checks.h"

#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/regx/RegularExpression.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <deque>
#include <set>

#include "vobutil/text_conversion.h"
#include "zemdom/schema_simple_type.h"
#include "zemdom/schema_type.h"

namespace zemsample {
namespace {

// Bounds the walks over substitution groups and derivation chains that a
// schema could make deep.
constexpr size_t kMaxVisited = 1024;

// The X option selects XML Schema syntax, in which the whole value has to match: [0-9]{2} refuses
// 123.
bool matches(const XMLCh* pattern, const VobUniString& value) {
  try {
    const xercesc::RegularExpression expression(pattern, xercesc::SchemaSymbols::fgRegEx_XOption);
    return expression.matches(value.c_str());
  } catch (const xercesc::XMLException&) {
    // The schema parser took the pattern; one it cannot compile again
    // refuses nothing here.
    return true;
  }
}

}  // namespace

const VobSchElementDecl* standInFor(const VobSchElementDecl& decl) {
  if (!decl.getAbstract()) return &decl;
  std::deque<const VobSchElementDecl*> waiting{&decl};
  std::set<const VobSchElementDecl*> seen{&decl};
  // The queue makes the search go level by level, so a direct member is preferred to a member of a
  // member. The size limit is tested between heads, so one long member list can exceed it.
  while (!waiting.empty() && seen.size() < kMaxVisited) {
    const VobSchElementDecl* head = waiting.front();
    waiting.pop_front();
    // A head that blocks substitution contributes no members, but heads still waiting are
    // searched.
    if (head->getDisallowedSubstitution() & xercesc::SchemaSymbols::XSD_SUBSTITUTION) continue;
    for (const VobSchElementDecl* member : head->getSubstitutionElements()) {
      if (!member || !seen.insert(member).second) continue;
      if (!member->getAbstract()) return member;
      waiting.push_back(member);
    }
  }
  return nullptr;
}

std::string patternRefusing(const VobSchTypeDef* type, const VobUniString& value) {
  if (!type) return {};
  const ZemSchSimpleTypeDef* simple =
      ZemSchTypeDef::cast(const_cast<VobSchTypeDef&>(*type)).getSimpleTypeDef();
  std::set<const VobSchTypeDef*> seen;
  // Each restriction step can add a pattern and the value must satisfy them all, so the walk
  // continues to the base types until one is not simple. A type that is its own base fails the
  // insert and ends it.
  for (const VobSchTypeDef* at = simple; at && seen.insert(at).second && seen.size() < kMaxVisited;
       at = at->getBaseType()) {
    const VobSchSimpleTypeDef* step = at->castToSimpleTypeDef();
    if (!step) break;
    const XMLCh* pattern =
        ZemSchTypeDef::cast(const_cast<VobSchTypeDef&>(*at)).getSimpleTypeDef()->getPattern();
    if (pattern && *pattern && !matches(pattern, value))
      return vobToMbcs(pattern, VOB_NUL_TERMINATED, false);
  }
  return {};
}

}  // namespace zemsample

/*
 * Renders the time and result limits of a search as an indented block, which ToString turns into a
 * C string.
 */
#include "tevcpp/search_constraints.h"

#include "values/dump_text.h"

std::string SearchConstraints::dumpText(int indent, bool /*compact*/) const {
  return dump::header(indent, "SearchConstraints") +
         dump::number(indent + 2, "time limit", timeLimit) +
         dump::number(indent + 2, "max results", maxResults) + dump::footer(indent);
}

char* SearchConstraints::ToString() const { return dump::toText(dumpText(0, true)); }

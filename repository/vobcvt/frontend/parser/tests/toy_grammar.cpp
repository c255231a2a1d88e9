// Actions and decision of the toy grammar: each action records what it
// reduced, so the tests see the parse the driver made.
#include "parser/tests/toy_grammar.h"

namespace vobcbl::toy {

std::vector<std::string> reduced;

}  // namespace vobcbl::toy

namespace vobcbl {

void toy_item(LalrParser&, ParseValue*, ParseValue&) { toy::reduced.push_back("item"); }
void toy_relation(LalrParser&, ParseValue*, ParseValue&) { toy::reduced.push_back("relation"); }
void toy_bare(LalrParser&, ParseValue*, ParseValue&) { toy::reduced.push_back("bare"); }
void toy_subscripted(LalrParser&, ParseValue*, ParseValue&) {
  toy::reduced.push_back("subscripted");
}
void toy_nested(LalrParser&, ParseValue* rhs, ParseValue& result) {
  result.number = rhs[1].number + 1;
  toy::reduced.push_back("nested");
}

// "(" followed by a relational operator closes the name before it.
bool relation_follows(LalrParser& parser) { return parser.TrialParse(1) == 0; }

}  // namespace vobcbl

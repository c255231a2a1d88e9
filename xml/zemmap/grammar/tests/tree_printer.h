// A compact text of a syntax tree, so that tests compare whole trees.
#pragma once
#include <string>

#include "tree/syntax_tree.h"

// Statement lists "{a;b}", fields by name ('q' quoted, #source, #target,
// name[@a=value] with a filter), literals by their trace ("NOTHING" for
// none), operators in parentheses "(a*b)", "(a.b)", "a[i]", "-(a)", "all(a)",
// calls "f(a,b)" and "m:f(a,b)", "x=1", "x?=1", "global g", "local l=5".
std::string printTree(const ZemMpStNode& node);

// Parses with the grammar of the version; the tree's text, or
// "error L:C message" for a failed parse.
std::string parseText(const std::u16string& text, int version = kZemMpVersion320);

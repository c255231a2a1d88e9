/*
 * Fills one item record from the syntax tree of a COBOL data description entry and rebuilds the
 * entry's wording in the record's description. The main walk follows the chain of clauses, and
 * each clause sets its own field and appends its text, so the description keeps the order of the
 * source. A VALUE is read by a nested call of the same walk, which ends at the literal. The name
 * is taken by a separate function, because the walk reads it but does not set it. Two further
 * functions stand apart: one gives the wording of a clause code, the other tests an entry for
 * REDEFINES without filling a record.
 */
#include "items/item_extraction.h"

#include <cstdio>
#include <string>
#include <vector>

#include "settings/conversion_log.h"
#include "support/idents.h"
#include "support/string_memory.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBFCBL");

using namespace vobcbl;

namespace {

struct ClauseName {
  uint16_t code;
  const char* text;
};

// One table serves clause, usage, sign, operator and figurative codes alike. The rows are not
// sorted by code (14 follows 67), so a lookup has to scan them.
const ClauseName kClauseNames[] = {
    {44, "NATIVE"},
    {54, "REDEFINES"},
    {56, "PICTURE IS"},
    {57, "USAGE IS"},
    {58, "SIGN IS"},
    {59, "OCCURS"},
    {60, "SYNCHRONIZED"},
    {61, "SYNCHRONIZED_LEFT"},
    {62, "SYNCHRONIZED_RIGHT"},
    {63, "JUSTIFIED"},
    {64, "BLANK WHEN ZERO"},
    {65, "VALUE IS"},
    {66, "BINARY"},
    {67, "COMPUTATIONAL"},
    {14, "DISPLAY"},
    {68, "INDEX"},
    {69, "PACKED-DECIMAL"},
    {70, "COMPUTATIONAL-0"},
    {71, "COMPUTATIONAL-1"},
    {72, "COMPUTATIONAL-2"},
    {73, "COMPUTATIONAL-3"},
    {74, "COMPUTATIONAL-4"},
    {75, "COMPUTATIONAL-5"},
    {76, "COMPUTATIONAL-6"},
    {77, "COMPUTATIONAL-7"},
    {78, "COMPUTATIONAL-8"},
    {79, "COMPUTATIONAL-11"},
    {80, "COMPUTATIONAL-12"},
    {81, "COMPUTATIONAL-X"},
    {82, "POINTER"},
    {83, "DISPLAY-1"},
    {84, "PROCEDURE-POINTER"},
    {85, "OBJECT REFERENCE"},
    {86, "LEADING"},
    {87, "LEADING SEPARATE"},
    {88, "TRAILING"},
    {89, "TRAILING SEPARATE"},
    {90, "SEPARATE"},
    {154, "ALL"},
    {259, "SPACE"},
    {260, "SPACES"},
    {261, "HIGH-VALUE"},
    {262, "HIGH-VALUES"},
    {263, "LOW-VALUE"},
    {264, "LOW-VALUES"},
    {265, "QUOTE"},
    {266, "QUOTES"},
    {131, "ZERO"},
    {257, "ZEROS"},
    {267, "ZEROES"},
    {268, "ANY"},
    {269, "NULL"},
};

// The three SYNCHRONIZED codes, 60 to 62, are tested as a range, so only its ends are named here.
// The concatenation code has no row in kClauseNames; concatenated() writes the "&" itself.
constexpr uint16_t kSynchronized = 60, kSynchronizedRight = 62, kJustified = 63,
                   kBlankWhenZero = 64, kAll = 154, kConcatenation = 250;

// Parts are joined by one space; an empty part is skipped and so leaves no double space.
void append(VobCblObjCtx& item, std::string_view text) {
  if (text.empty()) return;
  if (!item.description.empty()) item.description += ' ';
  item.description += text;
}

// Takes the result of vobCblClauseName, which is null for a code without a row. The test must come
// first, since a string_view cannot be built from a null pointer.
void append(VobCblObjCtx& item, const char* text) {
  if (text) append(item, std::string_view(text));
}

std::string identText(tIdent id) { return std::string(ident_text(id)); }

std::string stringText(tStringRef ref) { return std::string(string_text(ref)); }

// The value is created on first need and reused after that, so an ALL flag set at a unary node and
// the single literal that follows end up in the same object. An entry without VALUE gets no value
// object here.
VobCblValue& valueOf(VobCblObjCtx& item) {
  if (!item.value) item.setValue(new VobCblValue);
  return *item.value;
}

std::string writtenText(const n_string& literal) {
  return stringText(literal.replaced ? literal.value : literal.spelling);
}

// A VALUE of literals joined by "&" ('ABC' & 'DEF'): one value of their
// images when all are literals of one kind (texts, or hexadecimal), else
// none. The left operand nests, so the operands are gathered in a loop.
bool concatenated(const n_binary& binary, VobCblObjCtx& item) {
  // The operands are collected from right to left: 'A' & 'B' & 'C' nests as ('A' & 'B') & 'C' and
  // gives C, B, A. The loop below reads them in reverse to restore the source order.
  std::vector<Tree> operands{binary.right};
  Tree left = binary.left;
  while (const auto* inner = as<n_binary>(left, k_binary)) {
    if (inner->operator_ != kConcatenation) return false;
    operands.push_back(inner->right);
    left = inner->left;
  }
  operands.push_back(left);
  // The result is built aside, so a return of false at a later operand leaves the item's value and
  // description as they were on entry.
  VobCblValue joined;
  std::string description;
  for (auto it = operands.rbegin(); it != operands.rend(); ++it) {
    const auto* literal = as<n_string>(*it, k_string);
    if (!literal) return false;
    const std::string text = writtenText(*literal);
    VobCblValue part;
    part.setStrValue(text.c_str());
    if (part.m_type != VobCblValue::TEXT && part.m_type != VobCblValue::HEX) return false;
    // NONE marks that no operand has been taken yet. The first one sets the kind which the others
    // must match, so a text joined to a hexadecimal literal is refused.
    if (joined.m_type == VobCblValue::NONE) {
      joined = part;
    } else {
      if (part.m_type != joined.m_type) return false;
      joined.m_value += part.m_value;
    }
    if (!description.empty()) description += " & ";
    description += text;
  }
  valueOf(item) = joined;
  append(item, description);
  return true;
}

void extractOccurs(const n_occurs& occurs, VobCblObjCtx& item) {
  // The scanner holds larger numbers to the largest int: a table held
  // short of its count would shift every field after it.
  if (occurs.max > kVobCblMaxRepeat || occurs.min > kVobCblMaxRepeat)
    VobCvtLog::instance().fail("OCCURS count is above the limit of " +
                               std::to_string(kVobCblMaxRepeat) + ".");
  // Large enough for the longer format below: two ints of up to 11 characters, 10 characters of
  // fixed text and the terminator make 33.
  char text[64];
  // A missing DEPENDING ON shows either as no tree or as a k_noexpression node. The table is then
  // fixed: a maximum of 5 gives the range 5 and "5 TIMES".
  if (occurs.depending == NoTree || occurs.depending->Kind == k_noexpression) {
    item.cardinality = VobRange(occurs.max);
    std::snprintf(text, sizeof text, "%d TIMES", occurs.max);
    append(item, text);
    return;
  }
  // Stays empty if the operand is neither a plain nor a qualified name; append() then adds nothing
  // after DEPENDING ON.
  std::string name;
  if (const auto* n = as<n_name>(occurs.depending, k_name))
    name = identText(n->replaced ? n->ident : n->spelling);
  else if (const auto* q = as<n_qualification>(occurs.depending, k_qualification))
    name = identText(q->replaced ? q->ident : q->spelling);
  // A minimum of -1 stands for no lower bound, which becomes 1: a maximum of 5 gives "1 TO 5
  // TIMES". A minimum of 0 is kept.
  const int32_t lower = occurs.min == -1 ? 1 : occurs.min;
  item.cardinality = VobRange(lower, occurs.max);
  item.dependingOn = name;
  std::snprintf(text, sizeof text, "%d TO %d TIMES", lower, occurs.max);
  append(item, text);
  append(item, "DEPENDING ON");
  append(item, name);
}

}  // namespace

// Returns text with static lifetime, which nobody frees, or null for a code without a row. Callers
// must allow for null, as append() does.
const char* vobCblClauseName(uint16_t code) {
  for (const ClauseName& entry : kClauseNames)
    if (entry.code == code) return entry.text;
  return nullptr;
}

// Takes only the name from an entry of any of the four formats; other nodes leave the item
// unchanged. It has to run before vobCblExtractObj if the name is to appear in the description.
void vobCblAheadObjExtr(Tree entry, VobCblObjCtx& item) {
  if (entry == NoTree) return;
  switch (entry->Kind) {
    case k_format_1:
    case k_format_2:
    case k_format_3:
    case k_format_4: {
      const auto* format = static_cast<const n_format*>(entry);
      item.name = identText(format->replaced ? format->ident : format->spelling);
      return;
    }
    default:
      return;
  }
}

// Inside the switch, "continue" moves on to the node just stored, while "return" ends the walk at
// a leaf. Each new clause case must set node before it continues, or the loop would visit the same
// node forever.
void vobCblExtractObj(Tree node, VobCblObjCtx& item) {
  VOB_TRACE_ENTRY(<< "item(" << item.name << ") ");
  // The kind of each node met, and whether REPLACING changed its text.
  auto met = [&trc](Tree at, int replaced = -1) {
    if (!trc.on(VOB_TRACE_DETAIL)) return;
    vobtraceos& os = trc.os(__LINE__);
    os << "Detail - Node: " << kind_name(at->Kind);
    if (replaced >= 0) os << " replaced(" << replaced << ")";
    os << std::flush;
  };
  // Clause lists are followed in a loop; only a VALUE's operands recurse,
  // and they are a few nodes deep.
  while (node != NoTree) {
    switch (node->Kind) {
      case k_format_1: {
        const auto* entry = static_cast<const n_format_1*>(node);
        met(node);
        char level[16];
        // The level is padded to two digits, so 5 is written as "05".
        std::snprintf(level, sizeof level, "%.2d", entry->level);
        append(item, level);
        append(item, item.getName());
        node = entry->clauses;
        continue;
      }
      case k_picture: {
        const auto* clause = static_cast<const n_picture*>(node);
        met(node, clause->replaced);
        const std::string text = stringText(clause->replaced ? clause->string : clause->spelling);
        // A picture already on the item is kept and only its text is set anew.
        if (!item.picture) item.setPicture(new VobCblPicture(""));
        item.picture->setPictureVal(text.c_str());
        append(item, vobCblClauseName(clause->code));
        append(item, text);
        node = clause->next;
        continue;
      }
      case k_usage: {
        const auto* clause = static_cast<const n_usage*>(node);
        met(node);
        // The same code is stored as the usage and looked up for the description: 73 is written as
        // "COMPUTATIONAL-3".
        item.usage = clause->usage;
        append(item, vobCblClauseName(clause->code));
        append(item, vobCblClauseName(clause->usage));
        if (clause->native) append(item, "NATIVE");
        node = clause->next;
        continue;
      }
      case k_usage_obj_ref: {
        const auto* clause = static_cast<const n_usage_obj_ref*>(node);
        met(node);
        item.usage = clause->usage;
        append(item, vobCblClauseName(clause->code));
        append(item, vobCblClauseName(clause->usage));
        node = clause->next;
        continue;
      }
      case k_sign: {
        const auto* clause = static_cast<const n_sign*>(node);
        met(node);
        item.sign = clause->sign;
        append(item, vobCblClauseName(clause->code));
        append(item, vobCblClauseName(clause->sign));
        node = clause->next;
        continue;
      }
      case k_redefines: {
        const auto* clause = static_cast<const n_redefines*>(node);
        met(node);
        // Any other kind of operand leaves redefinesName as it was.
        if (const auto* name = as<n_name>(clause->redefined, k_name))
          item.redefinesName = identText(name->ident);
        append(item, vobCblClauseName(clause->code));
        append(item, item.redefinesName);
        node = clause->next;
        continue;
      }
      case k_occurs: {
        const auto* clause = static_cast<const n_occurs*>(node);
        met(node);
        // The keyword must go in before the call, because extractOccurs appends the counts that
        // follow it.
        append(item, vobCblClauseName(clause->code));
        extractOccurs(*clause, item);
        node = clause->next;
        continue;
      }
      case k_data_clause: {
        const auto* clause = static_cast<const n_data_clause*>(node);
        met(node);
        // SYNCHRONIZED only raises a warning and sets no field, yet its wording still enters the
        // description below.
        if (clause->code >= kSynchronized && clause->code <= kSynchronizedRight)
          VobCvtLog::instance().warning(
              "SYNCHRONIZED keyword is not supported. \n\tSYNCHRONIZED was ignored.");
        else if (clause->code == kBlankWhenZero)
          item.blankWhenZero = true;
        else if (clause->code == kJustified)
          item.justified = true;
        append(item, vobCblClauseName(clause->code));
        node = clause->next;
        continue;
      }
      case k_value_is: {
        const auto* clause = static_cast<const n_value_is*>(node);
        met(node);
        append(item, "VALUE IS");
        // The nested call returns at the end of the value, and this walk then goes on with the
        // next clause. Moving node into the operands instead would lose the clauses after VALUE.
        vobCblExtractObj(clause->values, item);
        node = clause->next;
        continue;
      }
      case k_unary: {
        const auto* unary = static_cast<const n_unary*>(node);
        met(node);
        // Only ALL sets a flag. The loop then moves to the operand, whose own case fills in the
        // value.
        if (unary->operator_ == kAll) valueOf(item).m_all = true;
        append(item, vobCblClauseName(unary->operator_));
        node = unary->operand;
        continue;
      }
      case k_binary: {
        const auto* binary = static_cast<const n_binary*>(node);
        met(node);
        // THROUGH ranges and other expressions leave the value as it was.
        if (binary->operator_ == kConcatenation && !concatenated(*binary, item))
          VobCvtLog::instance().warning(
              "VALUE joins operands that are not literals of one kind. \n\tVALUE was ignored.");
        return;
      }
      case k_string: {
        const auto* literal = static_cast<const n_string*>(node);
        met(node, literal->replaced);
        const std::string text = writtenText(*literal);
        valueOf(item).setStrValue(text.c_str());
        append(item, text);
        return;
      }
      case k_integer: {
        const auto* literal = static_cast<const n_integer*>(node);
        met(node, literal->replaced);
        // A replaced integer is held as a number and is formatted anew, while an unreplaced one
        // keeps its spelling, such as leading zeros.
        const std::string text =
            literal->replaced ? std::to_string(literal->value) : stringText(literal->spelling);
        valueOf(item).setNumValue(text.c_str());
        append(item, text);
        return;
      }
      case k_real: {
        const auto* literal = static_cast<const n_real*>(node);
        met(node, literal->replaced);
        // Both forms are text, so the decimal digits never pass through floating point.
        const std::string text = stringText(literal->replaced ? literal->value : literal->spelling);
        valueOf(item).setNumValue(text.c_str());
        append(item, text);
        return;
      }
      case k_figurative_literal: {
        const auto* literal = static_cast<const n_figurative_literal*>(node);
        met(node);
        // Singular and plural forms have separate codes, so the description keeps the one written:
        // 259 gives "SPACE", 260 gives "SPACES".
        valueOf(item).setFigConst(literal->code);
        append(item, vobCblClauseName(literal->code));
        return;
      }
      // A kind without a case ends the current walk. Within a VALUE that is only the nested call,
      // and the outer walk continues.
      default:
        met(node);
        return;
    }
  }
}

// Tells whether an entry redefines exactly the given name, compared character by character. Only
// the first clause is examined, which is where COBOL places REDEFINES.
bool vobCblIsRedefining(Tree node, const std::string& name) {
  // Three steps are enough for the longest path: declaration, entry, first clause. A call may also
  // start at the entry itself.
  for (int step = 0; step < 3 && node != NoTree; ++step) {
    switch (node->Kind) {
      case k_decl:
        node = static_cast<const n_decl*>(node)->entry;
        continue;
      case k_format_1:
        node = static_cast<const n_format_1*>(node)->clauses;
        continue;
      case k_redefines: {
        const auto* name_node =
            as<n_name>(static_cast<const n_redefines*>(node)->redefined, k_name);
        return name_node && ident_text(name_node->ident) == name;
      }
      default:
        return false;
    }
  }
  // Reached when the chain runs out early, as for an entry without clauses.
  return false;
}

// ZemXmlSchemaTraversal: particles, model groups (sequences written as they
// are, choices cycling over their alternatives), single-element contents
// of DTD grammars and wildcards.
#include <xercesc/dom/DOMComment.hpp>

#include <string>

#include "vobdom/dom_helpers.h"
#include "xmlsample/schema_traversal.h"

namespace {

// A negative bound has a meaning of its own: minimum -1 becomes 0, maximum -1 becomes unbounded. A
// particle with 1 and -1 thus gets the range 1 to unbounded, for which getRepetition yields 3.
ZemUtRange rangeOf(const VobSchParticle& particle) {
  const int32_t min = particle.getMinOccurs();
  const int32_t max = particle.getMaxOccurs();
  return ZemUtRange(min < 0 ? 0 : static_cast<uint32_t>(min),
                    max < 0 ? ZemUtRange::kUnbounded : static_cast<uint32_t>(max));
}

}  // namespace

// The key is the address of the schema object, so two uses of one group share a state. The range
// given to make is that of the first use; a later use passes its own range to the parent only. The
// map owns the state, and callers just borrow the pointer.
ZemGenContentState* ZemXmlSchemaTraversal::addOrFindContentState(
    const void* key, ZemGenElementState* owner, ZemGenState* parent, const VobSchModelGroup* group,
    const ZemUtRange& range, int index, bool* made) {
  // Indexing inserts an empty slot for a new key, so whether the state is new has to be noted
  // before the slot is filled.
  std::unique_ptr<ZemGenState>& slot = m_states[key];
  *made = !slot;
  if (!slot) slot.reset(ZemGenContentState::make(owner, group, range));
  // The cast is unchecked and the map holds base pointers: a key used here must not be one under
  // which an element state is stored.
  auto* state = static_cast<ZemGenContentState*>(slot.get());
  // A group nested in a group is written into a fragment of its own.
  if (*made && !state->isChoice() && parent && parent->getType() == ZemGenState::CONTENT_STATE &&
      group)
    state->setDomNode(m_filler->createTempNode());
  // Done for a found state as well, since the parent judges its exits by the items recorded for
  // it.
  if (parent) parent->setContentState(state, range, index);
  return state;
}

int ZemXmlSchemaTraversal::traverseParticle(Node* node, ZemGenElementState* owner,
                                            ZemGenState* parentState,
                                            const VobSchParticle* particle, int index) {
  if (!particle) return GENERATED;
  const ZemUtRange range = rangeOf(*particle);
  if (const VobSchElementDecl* element = particle->getElement()) {
    // An element directly below an element state has no model group between the two. That case
    // takes the route that puts a content state in between.
    if (parentState && parentState->getType() == ZemGenState::ELEMENT_STATE)
      return traverseDtdElementContent(node, owner, *static_cast<ZemGenElementState*>(parentState),
                                       *particle, range, index);
    return traverseElementDecl(node, owner, parentState, *element, range, index);
  }
  if (const VobSchModelGroup* group = particle->getModelGroup())
    return traverseModelGroup(node, owner, parentState, *group, range, index);
  if (const VobSchWildcard* wildcard = particle->getWildcard())
    return traverseWildcard(node, owner, parentState, *wildcard, range, index);
  // A particle without a term writes nothing and still counts as success, so the sequence around
  // it goes on.
  return GENERATED;
}

int ZemXmlSchemaTraversal::traverseModelGroup(Node* node, ZemGenElementState* owner,
                                              ZemGenState* parentState,
                                              const VobSchModelGroup& group,
                                              const ZemUtRange& range, int index) {
  bool made = false;
  ZemGenContentState* state =
      addOrFindContentState(&group, owner, parentState, &group, range, index, &made);
  if (state->isChoice())
    return traverseChoiceModel(node, owner, *static_cast<ZemGenChoiceState*>(state), group, range);
  return traverseSeqModel(node, owner, *state, group, range);
}

int ZemXmlSchemaTraversal::traverseSeqModel(Node* node, ZemGenElementState* owner,
                                            ZemGenContentState& state,
                                            const VobSchModelGroup& group,
                                            const ZemUtRange& range) {
  // A finished sequence is not walked again: its children are copied from the node kept in the
  // state, once for every occurrence of this range.
  if (state.isCompleted()) {
    updateDomTree(node, state.getDomNode(), range, false, true);
    return GENERATED;
  }
  Node* target = state.isAnonymous() ? state.getDomNode() : node;
  const std::vector<const VobSchParticle*>& particles = group.getParticles();
  for (size_t i = 0; i < particles.size(); ++i) {
    const int result = traverseParticle(target, owner, &state, particles[i], static_cast<int>(i));
    // SKIPPED and MAKE_NIL let the sequence go on. The two results that end it return before
    // setCompleted, so a later use walks the particles again instead of copying a partial result.
    if (result == FAILED || result == LEAVE_EMPTY) return result;
  }
  // Without a fragment the walk has already put the first occurrence into node, so with three
  // occurrences two copies follow. From a fragment nothing has reached node yet, and all three are
  // copied.
  updateDomTree(node, target, range, false, state.isAnonymous());
  state.setCompleted();
  return GENERATED;
}

// Unlike a sequence, a choice is not copied: each occurrence is a traversal of its own, so that
// occurrences can show different alternatives. A maximum of 0 makes wanted 0 and the loop is not
// entered.
int ZemXmlSchemaTraversal::traverseChoiceModel(Node* node, ZemGenElementState* owner,
                                               ZemGenChoiceState& state,
                                               const VobSchModelGroup& group,
                                               const ZemUtRange& range) {
  const std::vector<const VobSchParticle*>& particles = group.getParticles();
  const uint32_t wanted = getRepetition(range);
  // Every round either generates or moves on to another alternative; the
  // bound only guards against alternatives that fail for ever.
  const uint64_t rounds = uint64_t{wanted} + 4 * particles.size() + 4;
  uint32_t generated = 0;
  int last = -1;
  for (uint64_t round = 0; generated < wanted; ++round) {
    // The mark stays on the state, so every later visit that wants an occurrence also ends here.
    if (state.isSkipable()) return LEAVE_EMPTY;
    // With 3 occurrences wanted of 2 alternatives, rounds is 3 + 8 + 4 = 15: rounds 0 to 14 may
    // run, and the next one gives up.
    if (round == rounds) return FAILED;
    int index = 0;
    // No alternative is left to try and none is finished, as when the choice is re-entered from
    // inside its own last alternative. A way out is needed: first a nillable alternative, then one
    // with an exit in its content, else the choice is left empty.
    if (!state.isCompleted() && !state.hasMoreJob()) {
      if (state.getExitPointState() == ZemGenState::NO_EXIT) return FAILED;
      if (state.hasNillable()) {
        index = state.getNextNillableIndex(last);
      } else if (state.hasExitPointInContent()) {
        index = state.getNextInContentIndex(last);
      } else {
        state.setSkipable();
        return LEAVE_EMPTY;
      }
    } else {
      // Untried alternatives come first, so that each gets its turn, then the finished ones in a
      // cycle. Two alternatives that both complete give 0, 1, 0 for three occurrences.
      index = state.hasMoreJob() ? state.getNextItemIndex() : state.getNextCompletedItemIndex(last);
    }
    last = index;
    // The index is checked before it is used, so a choice without particles fails here instead of
    // reading past the vector.
    if (index < 0 || static_cast<size_t>(index) >= particles.size()) return FAILED;
    // Every result but FAILED counts as an occurrence. A failure costs a round and leaves the
    // count alone.
    if (traverseParticle(node, owner, &state, particles[index], index) != FAILED) {
      state.setCompleted();
      ++generated;
    }
  }
  // An alternative that re-enters this choice can set the mark during the last round, after the
  // check at the loop's top.
  return state.isSkipable() ? LEAVE_EMPTY : GENERATED;
}

int ZemXmlSchemaTraversal::traverseDtdElementContent(Node* node, ZemGenElementState* owner,
                                                     ZemGenElementState& elementState,
                                                     const VobSchParticle& particle,
                                                     const ZemUtRange& range, int index) {
  bool made = false;
  ZemGenContentState* state = addOrFindContentState(&particle, owner, &elementState, nullptr,
                                                    ZemUtRange(1, 1), index, &made);
  // The state is keyed by the particle, so a second use of the same content finds it finished and
  // adds the kept node with a count of 1, whatever the range.
  if (state->isCompleted()) {
    m_filler->addContent(node, state->getDomNode(), 1);
    return GENERATED;
  }
  // The repetition belongs to the element, so range goes down to it while the state in between has
  // 1 to 1. The element is that state's single item, hence index 0.
  const int result = traverseElementDecl(node, owner, state, *particle.getElement(), range, 0);
  if (result == FAILED || result == LEAVE_EMPTY) return result;
  state->setCompleted();
  return GENERATED;
}

// A comment describing the wildcard is written in any case, followed by at most one matching
// declaration that generates. Finding none is no failure, and the result is GENERATED either way.
int ZemXmlSchemaTraversal::traverseWildcard(Node* node, ZemGenElementState* owner,
                                            ZemGenState* parentState,
                                            const VobSchWildcard& wildcard, const ZemUtRange& range,
                                            int index) {
  const std::vector<const XMLCh*>& namespaces = wildcard.getNamespaceSet();
  std::u16string namespaceText;
  if (!namespaces.empty()) {
    namespaceText = u"{ ";
    // A null entry is taken as empty text, because building a string from a null pointer is
    // undefined.
    for (const XMLCh* uri : namespaces) namespaceText += std::u16string(uri ? uri : u"") + u" ";
    namespaceText += u"}";
  }
  const auto kind = wildcard.getConstraintType();
  const std::u16string kindText = kind == VobSchWildcard::ANY_NAMESPACE   ? u"any"
                                  : kind == VobSchWildcard::NOT_NAMESPACE ? u"other"
                                                                          : u"";
  const std::string max = range.isUnbounded() ? "unbounded" : std::to_string(range.getMax());
  const std::string min = std::to_string(range.getMin());
  // For 0 to unbounded, a NOT_NAMESPACE wildcard and the one namespace urn:a the text reads:
  // Allows {0, unbounded} elements from other namespaces { urn:a }. The iterator constructor
  // widens char by char, which is enough for these ASCII strings.
  const std::u16string text = u"Allows {" + std::u16string(min.begin(), min.end()) + u", " +
                              std::u16string(max.begin(), max.end()) + u"} elements from " +
                              kindText + u" namespaces " + namespaceText;
  zemAddComment(node, text.c_str());
  // A wildcard without listed namespaces, or one that excludes them, gets the comment alone.
  if (kind != VobSchWildcard::NOT_NAMESPACE && !namespaces.empty()) {
    for (const VobSchDecl* decl : wildcard.getDeclarationsMatchingWildcard()) {
      const VobSchElementDecl* element = decl ? decl->castToElementDecl() : nullptr;
      // A declaration that fails, is skipped or ends in another result is passed over, and the
      // next one is tried.
      if (element &&
          traverseElementDecl(node, owner, parentState, *element, range, index) == GENERATED)
        break;
    }
  }
  return GENERATED;
}

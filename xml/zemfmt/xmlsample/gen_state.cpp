// Element states and the exit points of sample XML generation.
#include "xmlsample/gen_state.h"

#include <xercesc/dom/DOMNode.hpp>

#include "vobdom/dom_helpers.h"
#include "vobutil/trace_stream.h"
#include "zemutil/error_raise.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

constexpr const char* kSource = "zemdom/zemschst";

}  // namespace

// Without a declaration or a type the element counts as not mixed.
ZemGenElementState::ZemGenElementState(const VobSchElementDecl* decl) : m_schElement(decl) {
  const VobSchTypeDef* type = decl ? decl->getType() : nullptr;
  const VobSchComplexTypeDef* complex = type ? type->castToComplexTypeDef() : nullptr;
  m_mixed = type && type->getTypeDefType() == VobSchTypeDef::COMPLEX_TYPE && complex &&
            complex->getContentType() == VobSchComplexTypeDef::MIXED;
}

// An exit inside the content wins over the element's own. The content's NO_EXIT and OPTIONAL are
// not passed on: the element then answers by its nillable flag first and by the minimum of its
// content range second. A nillable element whose sequence has a skippable current item therefore
// reports EXIT_IN_CONTENT, not NILLABLE.
ZemGenState::ExitPoint ZemGenElementState::getExitPointState() {
  if (!m_contentState) return NO_CONTENT;
  const ExitPoint inContent = m_contentState->getExitPointState();
  if (inContent != NO_EXIT && inContent != OPTIONAL) return inContent;
  if (m_schElement && m_schElement->getNillable()) return NILLABLE;
  return m_contentOptional ? OPTIONAL : NO_EXIT;
}

bool ZemGenElementState::hasExitPointInContent() const {
  return m_contentState && m_contentState->hasExitPointInContent();
}

int ZemGenElementState::getExitPointInContentCount() {
  return m_contentState ? m_contentState->getExitPointInContentCount() : 0;
}

// The first content state stays for good; later calls and element states are ignored. A group
// without particles is not stored, so the element keeps reporting NO_CONTENT. The type test must
// come before the cast.
void ZemGenElementState::setContentState(ZemGenState* state, const ZemUtRange& range, int) {
  if (m_contentState || !state || state->getType() != CONTENT_STATE) return;
  const auto* content = static_cast<const ZemGenContentState*>(state);
  if (content->getItemsCount() > 0) {
    m_contentState = state;
    m_contentRange = range;
    m_contentOptional = range.getMin() == 0;
  } else {
    m_contentOptional = true;
  }
}

ZemGenContentState* ZemGenContentState::make(ZemGenElementState* owner,
                                             const VobSchModelGroup* group,
                                             const ZemUtRange& range) {
  if (group && group->getCompositor() == VobSchModelGroup::CHOICE)
    return new ZemGenChoiceState(owner, group, range);
  return new ZemGenSeqState(owner, group, range);
}

// No group means a single element particle as the whole content, which counts as one item.
ZemGenContentState::ZemGenContentState(ZemGenElementState* owner, const VobSchModelGroup* group,
                                       const ZemUtRange& range)
    : m_owner(owner),
      m_modelGroup(group),
      m_range(range),
      m_particleCount(group ? static_cast<int>(group->getParticles().size()) : 1) {}

// The group's own fragment goes with the state, so the states must be destroyed while the document
// still exists.
ZemGenContentState::~ZemGenContentState() { zemRemoveNode(m_domNode); }

// A group without a fragment of its own shares the owner element's node, which is null until that
// element has been given one.
xercesc::DOMNode* ZemGenContentState::getDomNode() const {
  if (m_domNode) return m_domNode;
  return m_owner ? m_owner->getDomNode() : nullptr;
}

// An index up to the last one recorded is a repeat visit and is dropped: after items 0 and 1,
// index 1 changes nothing and index 2 is appended. Positions in m_items equal particle indexes
// only if the first visits come in order and without gaps.
void ZemGenContentState::setContentState(ZemGenState* state, const ZemUtRange& range, int index) {
  if (index <= m_lastIndex) return;
  m_items.emplace_back(state, range);
  m_lastIndex = static_cast<int>(m_items.size()) - 1;
}

bool ZemGenContentState::isNillable(const ZemGenState* state) {
  if (!state || state->getType() != ELEMENT_STATE) return false;
  const VobSchElementDecl* decl = static_cast<const ZemGenElementState*>(state)->getSchElement();
  return decl && decl->getNillable();
}

// emplace leaves an existing entry alone, so asking again does not reset a counter that has
// already advanced.
bool ZemGenContentState::offersExit(const Item& item, int index) {
  if (!isNillable(item.first) && item.second.getMin() != 0) return false;
  m_exitPoints.emplace(index, 0);
  return true;
}

// The first call for a recorded exit returns 1, the next 2. An index without a record returns 0
// and is not added.
int ZemGenContentState::advanceExitCount(int index) {
  const auto found = m_exitPoints.find(index);
  return found == m_exitPoints.end() ? 0 : ++found->second;
}

// Having visited the last particle is not enough, since that item may still be in progress; the
// completed flag must be set as well.
bool ZemGenSeqState::isCompleted() const {
  return static_cast<int>(m_items.size()) == m_particleCount && m_completed;
}

// Only the last recorded item is looked at, as it is the one being generated. An exit deeper
// inside it is merely recorded for the counter; the answer then still depends on the minimum of
// the group's own range.
ZemGenState::ExitPoint ZemGenSeqState::getExitPointState() {
  if (!m_items.empty()) {
    const int current = static_cast<int>(m_items.size()) - 1;
    const Item& item = m_items.back();
    if (offersExit(item, current)) return EXIT_IN_CONTENT;
    if (item.first->getType() == CONTENT_STATE && item.first->getExitPointState() != NO_EXIT)
      return EXIT_IN_CONTENT;
    if (item.first->hasExitPointInContent()) m_exitPoints.emplace(current, 0);
  }
  return ownExit();
}

// Reads what getExitPointState has recorded, so it stays false until that has been called for the
// current item.
bool ZemGenSeqState::hasExitPointInContent() const {
  return !m_items.empty() && m_exitPoints.count(static_cast<int>(m_items.size()) - 1) != 0;
}

int ZemGenSeqState::getExitPointInContentCount() {
  return m_items.empty() ? 0 : advanceExitCount(static_cast<int>(m_items.size()) - 1);
}

// One completed alternative is enough, because a valid choice needs just one.
bool ZemGenChoiceState::isCompleted() const {
  if (m_completed) return true;
  for (const Item& item : m_items)
    if (item.first->isCompleted()) return true;
  return false;
}

// Unlike a sequence, looks at each visited alternative in turn until one offers an exit. An
// alternative not visited yet is an exit too, since it may avoid the recursion.
ZemGenState::ExitPoint ZemGenChoiceState::getExitPointState() {
  if (m_completed) return EXIT_IN_CONTENT;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const Item& item = m_items[i];
    if (offersExit(item, static_cast<int>(i))) return EXIT_IN_CONTENT;
    if (item.first->getType() == CONTENT_STATE && item.first->getExitPointState() != NO_EXIT)
      return EXIT_IN_CONTENT;
    if (item.first->hasExitPointInContent()) m_exitPoints.emplace(static_cast<int>(i), 0);
  }
  if (hasMoreJob()) return EXIT_IN_CONTENT;
  return ownExit();
}

// Counts for the alternative picked by getNextInContentIndex, else for the latest one. With no
// items the index is -1, which has no record, and the result is 0.
int ZemGenChoiceState::getExitPointInContentCount() {
  // An in-content index of 0 counts as unset.
  const int index = m_inContentIndex > 0 ? m_inContentIndex : static_cast<int>(m_items.size()) - 1;
  return advanceExitCount(index);
}

bool ZemGenChoiceState::hasNillable() const {
  for (const Item& item : m_items)
    if (isNillable(item.first)) return true;
  return false;
}

// Searches in a ring starting after last, so last itself is tried at the end. With 3 items, last 0
// tries 1, 2, 0 and last 2 tries 0, 1, 2; a last of -1 starts at 0. Without items the loop does
// not run and the check fails.
template <typename Test>
int ZemGenChoiceState::nextIndex(int last, const char* what, Test test) const {
  VOB_TRACE_ENTRY(<< what << " last(" << last << ") ");
  const int count = static_cast<int>(m_items.size());
  int start = last + 1;
  if (start >= count) start = 0;
  int found = -1;
  for (int i = 0; i < count && found < 0; ++i) {
    const int index = (start + i) % count;
    if (test(index)) found = index;
  }
  if (found < 0) zemThrowCheck("0", __LINE__, kSource);
  if (trc.entryTraced()) trc.os(__LINE__) << "Return - " << found << std::flush;
  return found;
}

int ZemGenChoiceState::getNextCompletedItemIndex(int last) const {
  return nextIndex(last, "completed", [&](int i) { return m_items[i].first->isCompleted(); });
}

int ZemGenChoiceState::getNextNillableIndex(int last) const {
  return nextIndex(last, "nillable", [&](int i) { return isNillable(m_items[i].first); });
}

// The index is kept so that getExitPointInContentCount advances the counter of this alternative.
int ZemGenChoiceState::getNextInContentIndex(int last) {
  m_inContentIndex = nextIndex(last, "in content",
                               [&](int i) { return m_items[i].first->hasExitPointInContent(); });
  return m_inContentIndex;
}

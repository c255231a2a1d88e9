// The states of a sample XML generation: one per schema component met (an
// element declaration, a model group, or a single element particle that is
// a whole content). They remember what was generated, so that a component
// is generated once and copied afterwards, which alternatives of a choice
// were visited, and where a recursive content model may stop (its exit
// points). States are never copied: a content state removes its own DOM
// node when it goes.
#pragma once
#include <xercesc/dom/DOMNode.hpp>

#include <map>
#include <utility>
#include <vector>

#include "vobdom/xml_schema.h"
#include "zemdom/schema_util.h"

class ZemGenElementState;

class ZemGenState {
 public:
  enum GenStateType { ELEMENT_STATE = 0, CONTENT_STATE = 1 };
  enum ExitPoint {
    NO_EXIT = 0,          // must be generated in full
    NO_CONTENT = 1,       // an element without content state
    NILLABLE = 2,         // a nillable element
    OPTIONAL = 3,         // its own (content) range has minimum 0
    EXIT_IN_CONTENT = 4,  // an item inside may be skipped, is nillable, or has an exit
  };

  ZemGenState() = default;
  ZemGenState(const ZemGenState&) = delete;
  ZemGenState& operator=(const ZemGenState&) = delete;
  virtual ~ZemGenState() = default;

  virtual GenStateType getType() const = 0;
  // The node that holds the generated result.
  virtual xercesc::DOMNode* getDomNode() const = 0;
  virtual bool isCompleted() const = 0;
  // May record the item that offers the exit.
  virtual ExitPoint getExitPointState() = 0;
  virtual bool hasExitPointInContent() const = 0;
  // Advances the counter of the current in-content exit and returns it.
  virtual int getExitPointInContentCount() = 0;
  // Only the first node is kept.
  virtual void setDomNode(xercesc::DOMNode* node) = 0;
  virtual void setCompleted() { m_completed = true; }
  // Records a child state at the particle index.
  virtual void setContentState(ZemGenState* state, const ZemUtRange& range, int index) = 0;

 protected:
  bool m_completed = false;
};

class ZemGenElementState : public ZemGenState {
 public:
  explicit ZemGenElementState(const VobSchElementDecl* decl);

  GenStateType getType() const override { return ELEMENT_STATE; }
  xercesc::DOMNode* getDomNode() const override { return m_domNode; }
  bool isCompleted() const override { return m_completed; }
  ExitPoint getExitPointState() override;
  bool hasExitPointInContent() const override;
  int getExitPointInContentCount() override;
  void setDomNode(xercesc::DOMNode* node) override {
    if (!m_domNode) m_domNode = node;
  }
  void setContentState(ZemGenState* state, const ZemUtRange& range, int index) override;

  void setAttrCompleted() { m_attrCompleted = true; }
  bool isAttrCompleted() const { return m_attrCompleted; }
  const VobSchElementDecl* getSchElement() const { return m_schElement; }
  // Counts one more start of this element's generation.
  int getUsageCount() { return ++m_usageCount; }
  bool isEmpty() const { return m_contentState == nullptr; }
  bool isMixed() const { return m_mixed; }
  ZemGenState* getContentState() const { return m_contentState; }
  const ZemUtRange* getContentRange() const { return m_contentState ? &m_contentRange : nullptr; }

 private:
  const VobSchElementDecl* m_schElement;
  xercesc::DOMNode* m_domNode = nullptr;
  bool m_attrCompleted = false;
  int m_usageCount = 0;
  ZemGenState* m_contentState = nullptr;
  bool m_contentOptional = true;
  bool m_mixed = false;
  ZemUtRange m_contentRange;
};

class ZemGenContentState : public ZemGenState {
 public:
  // A choice state for a choice group, else a sequence state.
  static ZemGenContentState* make(ZemGenElementState* owner, const VobSchModelGroup* group,
                                  const ZemUtRange& range);
  ~ZemGenContentState() override;

  GenStateType getType() const override { return CONTENT_STATE; }
  xercesc::DOMNode* getDomNode() const override;
  void setDomNode(xercesc::DOMNode* node) override {
    if (!m_domNode) m_domNode = node;
  }
  // Items are recorded once, at their first visit.
  void setContentState(ZemGenState* state, const ZemUtRange& range, int index) override;
  virtual bool isChoice() const = 0;

  // It has a fragment of its own (a group nested in a group).
  bool isAnonymous() const { return m_domNode != nullptr; }
  int getItemsCount() const { return m_particleCount; }
  ZemGenElementState* getOwner() const { return m_owner; }
  const VobSchModelGroup* getModelGroup() const { return m_modelGroup; }
  // A nillable element state (content states never are).
  static bool isNillable(const ZemGenState* state);

 protected:
  using Item = std::pair<ZemGenState*, ZemUtRange>;
  ZemGenContentState(ZemGenElementState* owner, const VobSchModelGroup* group,
                     const ZemUtRange& range);
  // The item offers an exit itself (nillable or optional): recorded.
  bool offersExit(const Item& item, int index);
  // Advances the recorded exit of the index; 0 when none is recorded.
  int advanceExitCount(int index);
  ExitPoint ownExit() const { return m_range.getMin() == 0 ? OPTIONAL : NO_EXIT; }

  ZemGenElementState* m_owner;
  const VobSchModelGroup* m_modelGroup;
  ZemUtRange m_range;
  std::vector<Item> m_items;
  int m_particleCount;
  int m_lastIndex = -1;
  xercesc::DOMNode* m_domNode = nullptr;
  std::map<int, int> m_exitPoints;
};

// A sequence or all group, or a single particle.
class ZemGenSeqState : public ZemGenContentState {
 public:
  ZemGenSeqState(ZemGenElementState* owner, const VobSchModelGroup* group, const ZemUtRange& range)
      : ZemGenContentState(owner, group, range) {}

  bool isChoice() const override { return false; }
  bool isCompleted() const override;
  ExitPoint getExitPointState() override;
  bool hasExitPointInContent() const override;
  int getExitPointInContentCount() override;
};

class ZemGenChoiceState : public ZemGenContentState {
 public:
  ZemGenChoiceState(ZemGenElementState* owner, const VobSchModelGroup* group,
                    const ZemUtRange& range)
      : ZemGenContentState(owner, group, range) {}

  bool isChoice() const override { return true; }
  bool isCompleted() const override;
  ExitPoint getExitPointState() override;
  bool hasExitPointInContent() const override { return !m_exitPoints.empty(); }
  int getExitPointInContentCount() override;

  void setSkipable() { m_skipable = true; }
  bool isSkipable() const { return m_skipable; }
  bool hasNillable() const;
  // Not every alternative has been visited yet.
  bool hasMoreJob() const { return static_cast<int>(m_items.size()) != m_particleCount; }
  // The first alternative not visited yet.
  int getNextItemIndex() const { return static_cast<int>(m_items.size()); }
  // The next alternative after the last one used that is completed, nillable
  // or has an exit inside, cycling; none fails the internal check.
  int getNextCompletedItemIndex(int last) const;
  int getNextNillableIndex(int last) const;
  int getNextInContentIndex(int last);

 private:
  template <typename Test>
  int nextIndex(int last, const char* what, Test test) const;

  bool m_skipable = false;
  int m_inContentIndex = -1;
};

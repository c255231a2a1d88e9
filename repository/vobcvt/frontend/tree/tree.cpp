// Node memory, the kind test, list reversal and the declaration hash.
#include <cstdlib>

#include "support/exit_hooks.h"
#include "support/messages.h"
#include "tree/tree_nodes.h"

namespace vobcbl {
namespace {

#include "tree/tree_tables.inc"

// A block of node memory followed by the link to the block made before it.
struct Block {
  // The eight-byte alignment, together with the rounding in alloc_node, keeps nodes on eight-byte
  // boundaries. This also needs kTreeBlockSize to be a multiple of 8.
  alignas(8) unsigned char bytes[kTreeBlockSize];
  Block* previous;
};

// free and start both begin at dummy, so the first nonzero request finds no room and fetches a
// block; an empty arena needs no special case.
struct Arena {
  Block* blocks = nullptr;
  unsigned char dummy[8] = {};
  unsigned char* free = dummy;
  unsigned char* start = dummy;
  std::size_t in_use = 0;
};

Arena& arena() {
  static Arena a;
  return a;
}

Tree decl_hash[1024];

[[noreturn]] void tree_out_of_memory() {
  report_message(kTreeOutOfMemory, kFatal, no_position, MessageInfo::of_text("Tree"));
  leave_module(Module::Tree);
}

}  // namespace

void* alloc_node(std::size_t size) {
  Arena& a = arena();
  // Rounds up to a multiple of 8: 13 becomes 20, then 16.
  const std::size_t rounded = (size + 7) & ~std::size_t{7};
  // Nodes are placed downward; the rest of a block too small for a node is lost.
  if (static_cast<std::size_t>(a.free - a.start) >= rounded) {
    a.free -= rounded;
    return a.free;
  }
  auto* block = static_cast<Block*>(std::malloc(sizeof(Block)));
  if (!block) tree_out_of_memory();
  block->previous = a.blocks;
  a.blocks = block;
  a.in_use += sizeof(Block);
  a.start = block->bytes;
  // The first node takes the top end of the new block, so rounded must not exceed kTreeBlockSize.
  a.free = block->bytes + kTreeBlockSize - rounded;
  return a.free;
}

// Frees all blocks at once, which leaves every node from alloc_node dangling; the hash heads are
// cleared for that reason. The arena can be used again afterwards.
void release_tree() {
  Arena& a = arena();
  while (Block* b = a.blocks) {
    a.blocks = b->previous;
    std::free(b);
  }
  a.in_use = 0;
  a.free = a.start = a.dummy;
  clear_decl_hash();
}

std::size_t tree_memory() { return arena().in_use; }

// One static node outside the arena, so it outlives release_tree and is known by its address. Its
// kind 0 makes is_type false for every k.
Tree object_mark() {
  static Node mark{0, 0};
  return &mark;
}

bool is_type(Tree t, int k) {
  if (t == NoTree || k < 1 || k > kNodeKinds) return false;
  // With kLast[4] equal to 7, a node of kind 6 counts as a 4 and one of kind 8 does not.
  return k <= t->Kind && t->Kind <= kLast[k];
}

const char* kind_name(int kind) { return kind >= 0 && kind <= kNodeKinds ? kKindNames[kind] : ""; }

namespace {

// The link of a list element, or null for a node that is no element.
Tree* next_link(Tree t) {
  if (!t) return nullptr;
  if (is_type(t, k_data_description_entry)) return &static_cast<n_data_description_entry*>(t)->next;
  if (is_type(t, k_data_clause)) return &static_cast<n_data_clause*>(t)->next;
  if (is_type(t, k_a_de_scending)) return &static_cast<n_a_de_scending*>(t)->next;
  if (is_type(t, k_communication_description))
    return &static_cast<n_communication_description*>(t)->next;
  if (is_type(t, k_report_description_e)) return &static_cast<n_report_description_e*>(t)->next;
  if (is_type(t, k_report_group_description))
    return &static_cast<n_report_group_description*>(t)->next;
  if (is_type(t, k_report_clause)) return &static_cast<n_report_clause*>(t)->next;
  if (is_type(t, k_report_group_clause)) return &static_cast<n_report_group_clause*>(t)->next;
  if (is_type(t, k_statement)) return &static_cast<n_statement*>(t)->next;
  if (is_type(t, k_copy_replacing)) return &static_cast<n_copy_replacing*>(t)->next;
  if (is_type(t, k_identifier)) return &static_cast<n_identifier*>(t)->next;
  if (is_type(t, k_expression)) return &static_cast<n_expression*>(t)->next;
  if (is_type(t, k_text)) return &static_cast<n_text*>(t)->next;
  return nullptr;
}

}  // namespace

Tree list_next(Tree element) {
  Tree* link = next_link(element);
  return link ? *link : NoTree;
}

// Works in place: A, B, end becomes B, A, end. tail stays on the old first element, whose link
// must be pointed at the terminator again after the loop.
Tree reverse_list(Tree list) {
  Tree old_list = list, new_list = list, tail = list;
  Tree* link = next_link(old_list);
  if (!link) return list;  // the terminator alone
  new_list = NoTree;
  while ((link = next_link(old_list)) != nullptr) {
    Tree following = *link;
    *link = new_list;
    new_list = old_list;
    old_list = following;
  }
  *next_link(tail) = old_list;
  return new_list;
}

void insert_decl(Tree decl) {
  auto* d = static_cast<n_decl*>(decl);
  // Idents that agree in the low ten bits share a bucket, such as 5 and 1029, so a reader of
  // decl_bucket has to compare ident. The newest declaration comes first.
  Tree& head = decl_hash[d->ident & 1023];
  d->hash_next = head;
  head = decl;
}

Tree decl_bucket(tIdent ident) { return decl_hash[ident & 1023]; }

void clear_decl_hash() {
  for (Tree& t : decl_hash) t = NoTree;
}

}  // namespace vobcbl

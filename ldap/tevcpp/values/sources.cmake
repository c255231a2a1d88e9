# The value classes (DList, Attribute, AttributeSet, DEntry, Modification,
# DException, results and search constraints), the comparator, the tagged
# memory blocks and the dump texts.
list(APPEND TEVCPP_SOURCES
  values/attribute.cpp
  values/attribute_set.cpp
  values/comparator.cpp
  values/dexception.cpp
  values/dlist.cpp
  values/dlist_item.cpp
  values/dump_text.cpp
  values/entry.cpp
  values/error_slot.cpp
  values/modification.cpp
  values/results.cpp
  values/search_constraints.cpp
  values/search_results.cpp
  values/tagged_memory.cpp
  values/value_copy.cpp)
list(APPEND TEVCPP_TEST_SOURCES
  values/tests/dlist_test.cpp
  values/tests/objects_test.cpp
  values/tests/tagged_memory_test.cpp)

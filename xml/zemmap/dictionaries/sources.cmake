# Dictionary look-up: the "Dictionary" domain of the repository, the table
# read from a stored dictionary, and the "convertByDictionary" call.
list(APPEND ZEMMAP_SOURCES
  dictionaries/dictionary_domain.cpp
  dictionaries/dictionary_table.cpp
  dictionaries/convert_by_dict.cpp)

list(APPEND ZEMMAP_TEST_SOURCES
  dictionaries/tests/dictionary_test.cpp)

# Arrays: the default element write, copy and slice of the array interface,
# array element views and the object array.
list(APPEND ZEMDATA_SOURCES
  arrays/array.cpp
  arrays/array_element.cpp
  arrays/object_array.cpp)

list(APPEND ZEMDATA_TEST_SOURCES
  arrays/tests/array_test.cpp)

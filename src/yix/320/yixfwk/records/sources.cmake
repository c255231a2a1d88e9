# The stored records' base, the TID hash and the messages' side arrays.
list(APPEND YIXFW320_SOURCES records/storable.cpp records/side_arrays.cpp)
list(APPEND YIXFW320_TEST_SOURCES records/tests/side_arrays_test.cpp)

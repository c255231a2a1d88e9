# The stored records' base and the TID hash.
list(APPEND YIXFW320_SOURCES records/storable.cpp)

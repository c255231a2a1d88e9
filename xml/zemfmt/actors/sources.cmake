# Actors, their raw contexts and the base of raw items; the reader/writer
# look-up of raw items and the encoding scope of every run.
list(APPEND ZEMMDR_SOURCES actors/actor.cpp actors/raw_context.cpp actors/raw_item.cpp
     actors/trace_scope.cpp actors/raw_io.cpp actors/encoding_raw_helper.cpp)
list(APPEND ZEMMDR_TEST_SOURCES actors/tests/actor_test.cpp)

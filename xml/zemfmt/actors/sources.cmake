# Actors, their raw contexts and the base of raw items.
list(APPEND ZEMMDR_SOURCES actors/actor.cpp actors/raw_context.cpp actors/raw_item.cpp
     actors/trace_scope.cpp)
list(APPEND ZEMMDR_TEST_SOURCES actors/tests/actor_test.cpp)

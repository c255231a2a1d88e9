# Every program and shared library carries its build time once, as
# vela_build_stamp (oslayer/build_stamp.h), compiled from a small C source
# of its own; the sources that show a build time (trace unit blocks, version
# texts) read it instead of expanding __DATE__ and __TIME__. So they may
# share a precompiled header: ccache caches such a compile only when it may
# ignore time macros, which would leave a source's stamp at the time of its
# first build. The stamp source is C: it goes without the (C++) header and
# keeps ccache's strict launcher, so its object is never taken from the
# cache. It is compiled again whenever a source of the binary or of an
# object library the binary links changes.

# vela_build_stamp_finish(): gives every program and shared library of the
# build its stamp source. Called once all folders exist.
function(vela_build_stamp_finish)
  vela_all_targets(targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    set(stamp ${CMAKE_BINARY_DIR}/build_stamp/${target}.c)
    file(CONFIGURE OUTPUT ${stamp} CONTENT [[
/* The build time of the binary this object is linked into. */
__attribute__((visibility("hidden"))) extern const char vela_build_stamp[21];
const char vela_build_stamp[21] = __DATE__ " " __TIME__;
]])
    _vela_build_stamp_inputs(${target} inputs)
    target_sources(${target} PRIVATE ${stamp})
    set_source_files_properties(${stamp} TARGET_DIRECTORY ${target} PROPERTIES
      SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON OBJECT_DEPENDS "${inputs}")
  endforeach()
endfunction()

# The source files of <target> and of the object libraries it links directly
# (those compiled into it), as absolute paths of files that exist.
function(_vela_build_stamp_inputs target out)
  set(inputs)
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(owner IN ITEMS ${target} ${links})
    if(NOT TARGET ${owner})
      continue()
    endif()
    get_target_property(type ${owner} TYPE)
    if(NOT owner STREQUAL target AND NOT type STREQUAL "OBJECT_LIBRARY")
      continue()
    endif()
    get_target_property(sources ${owner} SOURCES)
    get_target_property(dir ${owner} SOURCE_DIR)
    foreach(src IN LISTS sources)
      if(src MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir})
      if(EXISTS ${src})
        list(APPEND inputs ${src})
      endif()
    endforeach()
  endforeach()
  set(${out} ${inputs} PARENT_SCOPE)
endfunction()

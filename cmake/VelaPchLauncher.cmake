# ccache caches an object built with a precompiled header only when it may
# be sloppy about the header's defines and time macros; an object's
# __DATE__/__TIME__ may then keep the time of its first build. Only targets
# that use a precompiled header and stamp no build time get this launcher.

# vela_pch_launcher(<target>): <target>'s compiles run ccache sloppily.
function(vela_pch_launcher target)
  set(launcher ${CMAKE_CXX_COMPILER_LAUNCHER})
  list(FIND launcher "${VELA_CCACHE}" at)
  if(NOT VELA_CCACHE OR at LESS 0)
    return()
  endif()
  list(INSERT launcher ${at} CCACHE_SLOPPINESS=pch_defines,time_macros)
  set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
endfunction()

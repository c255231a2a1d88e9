# vela_write_installed_list(<stage> <list>), run at install time after
# every other file: installs <list> (a path from the prefix, or an absolute
# one) naming each file the install made, itself among them, one a line:
# those in the prefix by their path from it, so that the list still holds
# once the prefix is moved, others as they are. CMake's own
# install_manifest.txt stays in the build; this one goes with the install,
# so that it can be removed once the build is gone. <stage> is a folder of
# the build where the list is written first.
cmake_policy(VERSION 3.25)

function(vela_write_installed_list stage list)
  # The root comes empty (cmake --install drops the prefix's last slash);
  # a relative prefix counts from the folder the install runs in.
  set(prefix "${CMAKE_INSTALL_PREFIX}")
  if(prefix STREQUAL "")
    set(prefix /)
  endif()
  get_filename_component(prefix "${prefix}" ABSOLUTE)
  if(IS_ABSOLUTE "${list}")
    set(installed "${list}")
  else()
    cmake_path(APPEND prefix "${list}" OUTPUT_VARIABLE installed)
  endif()
  set(lines "")
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES installed)
    cmake_path(IS_PREFIX prefix "${file}" NORMALIZE inside)
    if(inside)
      file(RELATIVE_PATH file "${prefix}" "${file}")
    endif()
    string(APPEND lines "${file}\n")
  endforeach()
  # Installs from one build into other prefixes may run at once: each
  # writes its list in a folder of its own.
  string(MD5 key "$ENV{DESTDIR}|${installed}")
  get_filename_component(name "${installed}" NAME)
  get_filename_component(folder "${installed}" DIRECTORY)
  file(WRITE "${stage}/${key}/${name}" "${lines}")
  file(INSTALL DESTINATION "${folder}" TYPE FILE FILES "${stage}/${key}/${name}")
  # The install manifest, which file(INSTALL) extends, is the caller's.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

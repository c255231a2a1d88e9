# vela_write_unit(<source> <staged> <prefix> <bindir> <localstatedir>
# <sysconfdir>), run at install time (and by the installed
# write_units.cmake for a moved prefix): writes the sample systemd unit
# <source> beside <staged> in the build (in a folder of the install's own
# paths) with its /opt/quvo paths changed to the install's, and installs it
# into the prefix's lib/systemd/system (below DESTDIR when one is set) with
# the modes of every other installed file, whatever the umask. The programs are the prefix's
# <bindir> (or <bindir> itself where it is absolute). The agents' home is
# the prefix, except for a system prefix (/ or /usr), which is read-only
# and shared: there the home is quvo in the variable-data folder's lib
# (/var/lib/quvo, which systemd makes as the unit's state folder) and the
# settings file is quvo/quvo.conf in the settings folder (/etc), as
# GNUInstallDirs places <localstatedir> and <sysconfdir> for such a prefix.
# systemd splits Environment= and Exec lines at blanks and reads \, " and %
# itself, so a path holding one of those is quoted and escaped there.
# systemd runs no program whose path holds \, " or '.
function(vela_write_unit source staged prefix bindir localstatedir sysconfdir)
  # systemd takes absolute paths only: a relative --prefix counts from the
  # folder the install runs in, as the installed files do. The root comes
  # empty (cmake --install drops the prefix's last slash) and joins a
  # folder without a second slash, which would name a network path.
  if(prefix STREQUAL "")
    set(prefix /)
  endif()
  get_filename_component(prefix "${prefix}" ABSOLUTE)
  cmake_path(APPEND prefix lib systemd system OUTPUT_VARIABLE folder)
  cmake_path(APPEND prefix "${bindir}" OUTPUT_VARIABLE programs)
  get_filename_component(unit "${staged}" NAME)
  string(REGEX MATCH "[\"'\\\\]" unrunnable "${programs}")
  if(unrunnable)
    message(WARNING "systemd will not start ${folder}/${unit}: its program's path holds \\, \" or '")
  endif()
  set(home "${prefix}")
  set(extra)
  if(prefix STREQUAL "/" OR prefix STREQUAL "/usr")
    # As GNUInstallDirs names them there: below the root (/var, /etc), or as
    # given where absolute.
    set(root /)
    cmake_path(APPEND root "${localstatedir}" OUTPUT_VARIABLE variable)
    cmake_path(APPEND root "${sysconfdir}" OUTPUT_VARIABLE settings)
    cmake_path(APPEND variable lib quvo OUTPUT_VARIABLE home)
    _vela_unit_word("ORVANE_QUVO_SETTINGS=${settings}/quvo/quvo.conf" setting)
    set(extra "Environment=${setting}\n")
    if(home STREQUAL "/var/lib/quvo")
      string(APPEND extra "StateDirectory=quvo\n")
    endif()
  endif()
  file(READ "${source}" text)
  # Placeholders first: a regular expression's replacement reads
  # backslashes, which a quoted path may hold.
  string(REGEX REPLACE "\n(Exec[A-Za-z]*)=/opt/quvo/bin/([^ \t\n]*)" "\n\\1=@VELA_EXEC@\\2@VELA_EXEC_END@"
         text "${text}")
  string(REGEX REPLACE "\nEnvironment=([A-Za-z_][A-Za-z_0-9]*)=/opt/quvo([^ \t\n]*)"
         "\nEnvironment=@VELA_ENV@\\1@VELA_HOME@\\2@VELA_ENV_END@" text "${text}")
  set(home_line "\nEnvironment=@VELA_ENV@ORVANE_QUVO_HOME@VELA_HOME@@VELA_ENV_END@\n")
  string(REPLACE "${home_line}" "${home_line}@VELA_EXTRA@" text "${text}")
  # Any other mention before the paths go in, which may begin with it.
  string(REPLACE /opt/quvo "${prefix}" text "${text}")
  string(REGEX MATCHALL "@VELA_EXEC@[^@]*@VELA_EXEC_END@" commands "${text}")
  foreach(command IN LISTS commands)
    string(REGEX REPLACE "^@VELA_EXEC@(.*)@VELA_EXEC_END@$" "\\1" name "${command}")
    _vela_unit_word("${programs}/${name}" word)
    string(REPLACE "${command}" "${word}" text "${text}")
  endforeach()
  string(REGEX MATCHALL "@VELA_ENV@[^@]*@VELA_HOME@[^@]*@VELA_ENV_END@" variables "${text}")
  foreach(setting IN LISTS variables)
    string(REGEX REPLACE "^@VELA_ENV@(.*)@VELA_HOME@.*$" "\\1" name "${setting}")
    string(REGEX REPLACE "^.*@VELA_HOME@(.*)@VELA_ENV_END@$" "\\1" rest "${setting}")
    _vela_unit_word("${name}=${home}${rest}" word)
    string(REPLACE "${setting}" "${word}" text "${text}")
  endforeach()
  string(REPLACE "@VELA_EXTRA@" "${extra}" text "${text}")
  # Installs from one build into other prefixes may run at once: each
  # stages its unit in a folder of its own.
  get_filename_component(stage "${staged}" DIRECTORY)
  string(MD5 key "$ENV{DESTDIR}|${folder}|${prefix}")
  set(staged "${stage}/${key}/${unit}")
  file(WRITE "${staged}" "${text}")
  file(INSTALL DESTINATION "${folder}" TYPE FILE FILES "${staged}")
  # The install manifest, which file(INSTALL) extends, is the caller's.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# A word of a unit's line: quoted, with \, " and % escaped, where it holds
# a blank or one of those.
function(_vela_unit_word word out)
  string(REGEX MATCH "[ \t\"'\\\\%]" special "${word}")
  if(special)
    string(REPLACE "\\" "\\\\" word "${word}")
    string(REPLACE "\"" "\\\"" word "${word}")
    string(REPLACE "%" "%%" word "${word}")
    set(word "\"${word}\"")
  endif()
  set(${out} "${word}" PARENT_SCOPE)
endfunction()

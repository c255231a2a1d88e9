# vela_write_unit(<source> <staged> <folder> <prefix> <bindir>), run at
# install time: writes the sample systemd unit <source> beside <staged> in
# the build (in a folder of the install's own paths) with its /opt/quvo
# paths changed to <prefix>, and installs it into <folder> (below DESTDIR
# when one is set) with the modes of every other installed file, whatever
# the umask. systemd splits Environment= and Exec lines at blanks and reads
# \, " and % itself, so a prefix holding one of those is quoted and escaped
# there. systemd runs no program whose path holds \, " or '.
function(vela_write_unit source staged folder prefix bindir)
  # systemd takes absolute paths only: a relative --prefix counts from the
  # folder the install runs in, as the installed files do.
  get_filename_component(prefix "${prefix}" ABSOLUTE)
  file(READ "${source}" text)
  string(REGEX MATCH "[\"'\\\\]" unrunnable "${prefix}")
  if(unrunnable)
    get_filename_component(unit "${staged}" NAME)
    message(WARNING "systemd will not start ${folder}/${unit}: its program's path holds \\, \" or '")
  endif()
  string(REGEX MATCH "[ \t\"'\\\\%]" special "${prefix}")
  if(special)
    string(REPLACE "\\" "\\\\" quoted "${prefix}")
    string(REPLACE "\"" "\\\"" quoted "${quoted}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    # Placeholders first: a regular expression's replacement reads backslashes.
    string(REGEX REPLACE "\n(Exec[A-Za-z]*)=/opt/quvo/bin/([^ \t\n]*)"
           "\n\\1=\"@VELA_EXEC@/\\2\"" text "${text}")
    string(REGEX REPLACE "\nEnvironment=([A-Za-z_][A-Za-z_0-9]*)=/opt/quvo([^ \t\n]*)"
           "\nEnvironment=\"\\1=@VELA_ENV@\\2\"" text "${text}")
    string(REPLACE "@VELA_EXEC@" "${quoted}/${bindir}" text "${text}")
    string(REPLACE "@VELA_ENV@" "${quoted}" text "${text}")
  endif()
  string(REPLACE /opt/quvo/bin "${prefix}/${bindir}" text "${text}")
  string(REPLACE /opt/quvo "${prefix}" text "${text}")
  # Installs from one build into other prefixes may run at once: each
  # stages its unit in a folder of its own.
  get_filename_component(unit "${staged}" NAME)
  get_filename_component(stage "${staged}" DIRECTORY)
  string(MD5 key "$ENV{DESTDIR}|${folder}|${prefix}")
  set(staged "${stage}/${key}/${unit}")
  file(WRITE "${staged}" "${text}")
  file(INSTALL DESTINATION "${folder}" TYPE FILE FILES "${staged}")
  # The install manifest, which file(INSTALL) extends, is the caller's.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

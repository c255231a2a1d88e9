# vela_write_unit(<source> <target> <prefix> <bindir>), run at install time:
# writes the sample systemd unit <source> to <target> (below DESTDIR when
# one is set) with its /opt/quvo paths changed to <prefix>. systemd splits Environment= and Exec lines at
# blanks and reads \, " and % itself, so a prefix holding one of those is
# quoted and escaped there. systemd runs no program whose path holds \, " or '.
function(vela_write_unit source target prefix bindir)
  file(READ "${source}" text)
  string(REGEX MATCH "[\"'\\\\]" unrunnable "${prefix}")
  if(unrunnable)
    message(WARNING "systemd will not start ${target}: its program's path holds \\, \" or '")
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
  message(STATUS "Installing: $ENV{DESTDIR}${target}")
  file(WRITE "$ENV{DESTDIR}${target}" "${text}")
  # Written, not copied: the install manifest (which names files without
  # DESTDIR, as file(INSTALL) does) learns of it only here.
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

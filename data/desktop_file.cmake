# Installs the launcher, written when the install runs and the prefix is
# known: Exec and TryExec name the installed kavolin by its full path. A path
# with a blank is quoted; one with a character that would need escaping
# (" ` $ \) is left to the PATH search instead.
set(KVL_TRY_EXEC "${CMAKE_INSTALL_PREFIX}/${KVL_BINDIR}/kavolin")
set(KVL_EXEC "${KVL_TRY_EXEC}")
if(KVL_EXEC MATCHES "[\"`$\\\\]")
  message(WARNING "The launcher starts kavolin through PATH: ${KVL_EXEC} cannot be written into it")
  set(KVL_EXEC kavolin)
  set(KVL_TRY_EXEC kavolin)
elseif(KVL_EXEC MATCHES " ")
  set(KVL_EXEC "\"${KVL_EXEC}\"")
endif()
# One work folder per prefix, so that installs to two prefixes at once do not
# share the file.
string(MD5 kvl_prefix_key "${CMAKE_INSTALL_PREFIX}")
set(kvl_desktop "${KVL_WORK_DIR}/${kvl_prefix_key}/${KVL_APP_ID}.desktop")
configure_file("${KVL_DESKTOP_IN}" "${kvl_desktop}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${KVL_DATADIR}/applications" TYPE FILE
     FILES "${kvl_desktop}")

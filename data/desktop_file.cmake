# Installs the launcher and the file managers' actions, written when the
# install runs and the prefix is known: Exec and TryExec name the installed
# kavolin by its full path. A path with a blank is quoted; one with a
# character that would need escaping (" ` $ \) is left to the PATH search
# instead.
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
# share the files.
string(MD5 kvl_prefix_key "${CMAKE_INSTALL_PREFIX}")
set(kvl_work "${KVL_WORK_DIR}/${kvl_prefix_key}")
set(kvl_share "${CMAKE_INSTALL_PREFIX}/${KVL_DATADIR}")
configure_file("${KVL_DATA_DIR}/kavolin.desktop.in" "${kvl_work}/applications/${KVL_APP_ID}.desktop"
               @ONLY)
file(INSTALL DESTINATION "${kvl_share}/applications" TYPE FILE
     FILES "${kvl_work}/applications/${KVL_APP_ID}.desktop")

# The file managers' actions on the selected files and folders: the launcher
# names no MIME type, so that it never becomes the default program for
# folders. Dolphin runs a service menu from the user's own data folder only
# when the file is executable.
configure_file("${KVL_DATA_DIR}/kavolin-servicemenu.desktop.in"
               "${kvl_work}/kio/servicemenus/${KVL_APP_ID}.desktop" @ONLY)
set(kvl_menu_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
string(FIND "${kvl_share}/" "$ENV{HOME}/" kvl_in_home)
if(kvl_in_home EQUAL 0 AND NOT "$ENV{HOME}" STREQUAL "")
  list(APPEND kvl_menu_permissions OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
endif()
file(INSTALL DESTINATION "${kvl_share}/kio/servicemenus" TYPE FILE
     FILES "${kvl_work}/kio/servicemenus/${KVL_APP_ID}.desktop"
     PERMISSIONS ${kvl_menu_permissions})
configure_file("${KVL_DATA_DIR}/kavolin.nemo_action.in"
               "${kvl_work}/nemo/actions/${KVL_APP_ID}.nemo_action" @ONLY)
file(INSTALL DESTINATION "${kvl_share}/nemo/actions" TYPE FILE
     FILES "${kvl_work}/nemo/actions/${KVL_APP_ID}.nemo_action")
configure_file("${KVL_DATA_DIR}/kavolin-action.desktop.in"
               "${kvl_work}/file-manager/actions/${KVL_APP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${kvl_share}/file-manager/actions" TYPE FILE
     FILES "${kvl_work}/file-manager/actions/${KVL_APP_ID}.desktop")

# What `make windows` hands to players: solmerica-1.0-windows-x64.zip (the two programs, the README in
# Japanese and English, the licences) and an NSIS installer of the same files, which installs for
# the user alone (no administrator rights), with a Start-menu entry under the program's Japanese
# title and an uninstaller.
if(NOT TARGET solmerica-editor)
  return()
endif()
install(TARGETS solmerica-editor solmerica-save RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/README.txt DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION licences RENAME GPL-3.0.txt)
# The IPA Gothic faces travel inside solmerica-editor.exe; their licence beside it.
install(FILES /usr/share/doc/fonts-ipafont-gothic/copyright DESTINATION licences RENAME IPA-Font-License.txt)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME solmerica)
set(CPACK_PACKAGE_VENDOR "Solmerica editor maintainers")
set(CPACK_PACKAGE_FILE_NAME solmerica-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Solmerica)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Solmerica)
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# The user's own programs folder, which needs no administrator.
set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\\\Programs")
set(CPACK_NSIS_PACKAGE_NAME "${APP_TITLE}")
set(CPACK_NSIS_DISPLAY_NAME "${APP_TITLE}")
set(CPACK_PACKAGE_EXECUTABLES solmerica-editor "${APP_TITLE}")
# The programs lie at the top of the folder, as in the zip, not in a bin folder.
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME solmerica-editor.exe)
set(CPACK_NSIS_MUI_ICON ${CMAKE_BINARY_DIR}/app/solmerica-editor.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_BINARY_DIR}/app/solmerica-editor.ico)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)

# CMake's own installer script, asked to run with the user's rights and to write the Start menu, the
# uninstaller's entry and its settings for this user only; as Unicode, for the Japanese title.
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in nsis_template)
string(REPLACE "RequestExecutionLevel admin" "RequestExecutionLevel user" nsis_template "${nsis_template}")
string(REPLACE "SetShellVarContext all" "SetShellVarContext current" nsis_template "${nsis_template}")
string(REPLACE "; CPack install script designed for a nmake build"
  "; CPack install script designed for a nmake build\nUnicode true" nsis_template "${nsis_template}")
file(WRITE ${CMAKE_BINARY_DIR}/nsis/NSIS.template.in "${nsis_template}")
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_BINARY_DIR}/nsis)
include(CPack)

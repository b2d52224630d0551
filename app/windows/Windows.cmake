# What the Windows program carries inside it, since a player's Windows has none of it from Debian:
# the icon, version information and manifest (a resource script), Qt's Japanese texts and the IPA
# Gothic faces (Qt resources, registered at start-up by app/EmbeddedFacesWindows.cpp and
# app/QtTranslation.cpp).
set(WINDOWS_DIR ${CMAKE_CURRENT_SOURCE_DIR}/windows)
set(EDITOR_ICO ${CMAKE_CURRENT_BINARY_DIR}/solmerica-editor.ico)
add_custom_command(OUTPUT ${EDITOR_ICO}
  COMMAND ${RENDER_ICON} ${ICON_SVG} ico ${EDITOR_ICO}
  DEPENDS ${RENDER_ICON_TARGET} ${ICON_SVG} VERBATIM)
add_custom_target(editor_ico DEPENDS ${EDITOR_ICO})

set(EDITOR_MANIFEST ${WINDOWS_DIR}/solmerica-editor.manifest)
string(REPLACE "." "," EDITOR_VERSION_COMMAS "${PROJECT_VERSION}.0.0")
set(EDITOR_RC ${CMAKE_CURRENT_BINARY_DIR}/solmerica-editor.rc)
configure_file(${WINDOWS_DIR}/solmerica-editor.rc.in ${EDITOR_RC} @ONLY)
set_source_files_properties(${EDITOR_RC} PROPERTIES OBJECT_DEPENDS "${EDITOR_ICO};${EDITOR_MANIFEST}")
set(EDITOR_WINDOWS_SOURCES ${EDITOR_RC})

# Debian's own files, the same the Linux package depends on.
set(QT_JAPANESE_QM /usr/share/qt6/translations/qtbase_ja.qm)
set(IPA_GOTHIC_DIR /usr/share/fonts/opentype/ipafont-gothic)
set(IPA_GOTHIC_LICENCE /usr/share/doc/fonts-ipafont-gothic/copyright)
foreach(file ${QT_JAPANESE_QM} ${IPA_GOTHIC_DIR}/ipag.ttf ${IPA_GOTHIC_DIR}/ipagp.ttf)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: scripts/install-deps installs it")
  endif()
endforeach()
set(WINDOWS_QRC ${CMAKE_CURRENT_BINARY_DIR}/windows_resources.qrc)
file(CONFIGURE OUTPUT ${WINDOWS_QRC} CONTENT "<RCC>
  <qresource prefix=\"/qt/translations\">
    <file alias=\"qtbase_ja.qm\">${QT_JAPANESE_QM}</file>
  </qresource>
  <qresource prefix=\"/fonts\">
    <file alias=\"ipag.ttf\">${IPA_GOTHIC_DIR}/ipag.ttf</file>
    <file alias=\"ipagp.ttf\">${IPA_GOTHIC_DIR}/ipagp.ttf</file>
  </qresource>
</RCC>
")
# Uncompressed: the faces are read in place at every start instead of being unpacked first.
qt_add_resources(WINDOWS_RESOURCE_SOURCES ${WINDOWS_QRC} OPTIONS -no-compress)
target_sources(app PRIVATE ${WINDOWS_RESOURCE_SOURCES})
# Windows' own open dialog (app/OpenDialogWindows.cpp) is a COM object.
target_link_libraries(app PRIVATE ole32 uuid)

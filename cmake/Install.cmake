# Install rules (`make install`, `cmake --install`) and the Debian package (`make package`).
# The installed tree has the layout of the build tree, so the programs find their plug-ins and
# the bundled banks the same way in both: <prefix>/bin, <prefix>/lib/lintora,
# <prefix>/share/lintora/word.
set(LINTORA_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/resources/desktop)

install(TARGETS lintora lintora-cli RUNTIME DESTINATION bin)
install(TARGETS lintora-cli-lists lintora-cli-review lintora-cli-media lintora-cli-practice LIBRARY DESTINATION ${LINTORA_PLUGIN_DIR})
# The bundled banks, with the empty folder for the learner's own.
install(DIRECTORY ${CMAKE_BINARY_DIR}/${LINTORA_DATA_DIR}/word DESTINATION ${LINTORA_DATA_DIR}
        FILES_MATCHING PATTERN "*.wrd")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/help ${CMAKE_SOURCE_DIR}/resources/art
        DESTINATION ${LINTORA_DATA_DIR})

install(FILES ${LINTORA_DESKTOP_DIR}/lintora.desktop DESTINATION share/applications)
configure_file(${LINTORA_DESKTOP_DIR}/org.lintora.LintoraStudy.metainfo.xml
               ${CMAKE_BINARY_DIR}/org.lintora.LintoraStudy.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/org.lintora.LintoraStudy.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/art/icon.svg
        DESTINATION share/icons/hicolor/scalable/apps RENAME lintora.svg)
foreach(size 48 128 256)
  install(FILES ${LINTORA_DESKTOP_DIR}/lintora-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME lintora.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/man/lintora.1 ${CMAKE_SOURCE_DIR}/resources/man/lintora-cli.1
        DESTINATION share/man/man1)

# The Debian package: dependencies come from the shared libraries the programs link
# (dpkg-shlibdeps); what they load at run time without linking is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lintora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "LintoraStudy developers <lintora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary trainer for Chinese-speaking learners of English")
set(CPACK_PACKAGE_DESCRIPTION "Study English word banks on screen while each word is spoken,\n\
mark new words, and record the list as an MP3 with LRC lyrics, word cards or a word list.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A package carries no debugging symbols: they made it twenty times larger.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "espeak-ng-data, libopencc-data, rime-data-terra-pinyin, qt6-translations-l10n, fonts-noto-cjk, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)

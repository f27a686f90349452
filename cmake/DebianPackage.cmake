# Installing and packaging on Linux: cmake --install, cpack -G DEB.
include(GNUInstallDirs)
install(TARGETS talvern-download RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/talvern-download.desktop resources/talvern-download-demo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/de.talvern.SoftwareDownload.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
    install(FILES resources/icons/talvern-download-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME talvern-download.png)
endforeach()
# The demo: sample images, the device simulator, and a menu entry that starts
# the program in a copy of them in the user's own folder.
configure_file(resources/talvern-download-demo.in ${CMAKE_BINARY_DIR}/talvern-download-demo @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/talvern-download-demo DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/talvern-download/demo
        FILES_MATCHING PATTERN "*.dat")
# What Debian asks of a package: its copyright, its changelog and manual pages
# (compressed as dh_compress does), and a word that lintian takes for a typo.
set(PACKAGING ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian)
set(COMPRESSED ${CMAKE_BINARY_DIR}/packaging)
foreach(page changelog talvern-download.1 talvern-download-demo.1)
    add_custom_command(OUTPUT ${COMPRESSED}/${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${COMPRESSED}
        COMMAND gzip -9nc ${PACKAGING}/${page} > ${COMPRESSED}/${page}.gz
        DEPENDS ${PACKAGING}/${page} VERBATIM)
    list(APPEND COMPRESSED_PAGES ${COMPRESSED}/${page}.gz)
endforeach()
add_custom_target(packaging_pages ALL DEPENDS ${COMPRESSED_PAGES})
install(FILES ${PACKAGING}/copyright ${COMPRESSED}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/talvern-download)
install(FILES ${COMPRESSED}/talvern-download.1.gz ${COMPRESSED}/talvern-download-demo.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PACKAGING}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME talvern-download)
# The device simulator; the helpers that run the tool in a terminal window, and
# a Windows tool under Wine.
install(PROGRAMS $<TARGET_FILE:dl_kx_pc> $<TARGET_FILE:talvern-tool-console>
        DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/talvern-download)
if(TARGET windows_helpers)
    install(FILES ${WINE_RUNNER} DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/talvern-download)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvern-download)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Talvern)
set(CPACK_PACKAGE_CONTACT "Talvern <support@talvern.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Firmware download for serially attached Talvern devices")
set(CPACK_PACKAGE_DESCRIPTION "Talvern Software Download updates the firmware of a Talvern device on a
serial port. Pick a firmware image in the list, set serial port, baud rate
and forced update, and start the download: the program runs the download
tool dl_kx_pc.exe from the image's folder in a terminal window of its own,
waits for it and reports its exit code. A download tool that is a Windows
program runs through Wine, which is recommended for that reason; the program
itself and its demo, with sample images and a device simulator, need no Wine.
The user interface is German.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped programs; their debug information goes into a -dbgsym package.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/DebianStrip.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation2, xterm | x-terminal-emulator")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wine")
# Without dpkg-shlibdeps the package would not name the Qt libraries it needs,
# and its program would not start where it is installed: stop instead.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/DebianPackageCheck.cmake)
include(CPack)

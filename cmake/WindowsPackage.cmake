# What a technician on Windows installs: a zip with the program file, and an
# installer (NSIS) that puts it under Program Files with a Start-menu entry and
# an uninstaller. `cpack` in the build folder makes both. The settings in the
# registry are the technician's and stay when the program is uninstalled.
install(TARGETS talvern-download RUNTIME DESTINATION .)
# Sample images and the device simulator, to try the program without hardware.
install(DIRECTORY ${CMAKE_BINARY_DIR}/demo/ DESTINATION Demo)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME talvern-download)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Talvern)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Firmware-Download für seriell angeschlossene Talvern-Geräte")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Talvern Software Download")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Talvern Software Download")
set(CPACK_PACKAGE_EXECUTABLES talvern-download "Talvern Software Download")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Talvern Software Download ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Talvern Software Download")
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_SOURCE_DIR}/resources/talvern.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_CURRENT_SOURCE_DIR}/resources/talvern.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME talvern-download.exe)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_UNINSTALL_NAME Deinstallieren)
# A 64-bit installer for a 64-bit program: it sees Windows as the program does.
# (NSIS takes single quotes too, which pass through CPack unchanged.)
set(CPACK_NSIS_DEFINES "Target amd64-unicode
!include '${CMAKE_CURRENT_SOURCE_DIR}/cmake/nsis/EstimatedSize.nsh'")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!insertmacro TalvernEstimatedSize")
# One LZMA stream over all files: the smallest installer NSIS makes.
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
include(CPack)

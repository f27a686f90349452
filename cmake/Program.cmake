# The Qt program: the windows and our layer over Qt (talvern_gui), the
# application object's preparation (talvern_app), which the program and its
# tests share, and the program file with the demo folder beside it.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
if(CMAKE_CROSSCOMPILING)
    # The host's rcc compresses with zstd, which the Windows Qt cannot unpack.
    set(CMAKE_AUTORCC_OPTIONS --no-zstd)
endif()
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_SOURCE_DIR}/forms)

include(platform/ui/sources.cmake)
add_library(talvern_gui STATIC
    ${TALVERN_GUI_SOURCES}
    settings/SettingsStore.cpp
    forms/Dialog.h
    forms/WindowSet.cpp
    forms/Unit1.cpp forms/Unit1.ui
    forms/Unit2.cpp forms/Unit2.ui
    forms/Unit3.cpp forms/Unit3.ui
    forms/Unit4.cpp forms/Unit4.ui
    forms/Unit5.cpp forms/Unit5.ui
    resources/talvern.qrc
)
# The forms' headers include the classes generated from their .ui files.
target_include_directories(talvern_gui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_BINARY_DIR}/talvern_gui_autogen/include)
target_link_libraries(talvern_gui PUBLIC talvern_core Qt6::Widgets)
# Qt's own texts (buttons of message boxes, the file-open dialog) in German,
# whatever the locale: Qt's German translation, from Debian's
# qt6-translations-l10n, the same Qt version as the host's, compiled in.
find_file(QTBASE_DE qtbase_de.qm PATHS /usr/share/qt6/translations NO_CMAKE_FIND_ROOT_PATH)
if(NOT QTBASE_DE)
    message(FATAL_ERROR "qtbase_de.qm missing: apt-get install qt6-translations-l10n")
endif()
# Stored uncompressed: the translator then reads it in place, instead of a
# copy unpacked into memory at every start.
qt_add_resources(talvern_gui translations PREFIX /translations BASE /usr/share/qt6/translations
                 FILES ${QTBASE_DE} OPTIONS --no-compress)

add_library(talvern_app STATIC app/Application.cpp)
target_link_libraries(talvern_app PUBLIC talvern_gui)

qt_add_executable(talvern-download WIN32 app/main.cpp)
target_link_libraries(talvern-download PRIVATE talvern_app)
if(WIN32)
    # Icon, manifest and version record; one program file with nothing beside it.
    target_sources(talvern-download PRIVATE resources/talvern.rc)
    # Stripped. (--gc-sections would drop nothing: on x86-64 Windows every
    # function's unwind entry in .pdata keeps it; measured, not a byte less.)
    target_link_options(talvern-download PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
endif()
set_target_properties(talvern-download talvern_app PROPERTIES AUTOUIC OFF)

# The demo folder: a few sample images and the device simulator.
add_custom_command(TARGET talvern-download POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/demo
    COMMAND ${CMAKE_COMMAND} -DDEMO_DIR=${CMAKE_BINARY_DIR}/demo
            -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/make_demo_images.cmake
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:dl_kx_pc> ${CMAKE_BINARY_DIR}/demo/
    VERBATIM)
# Building the program builds what it runs beside it.
add_dependencies(talvern-download dl_kx_pc)
foreach(helper talvern-tool-console windows_helpers)
    if(TARGET ${helper})
        add_dependencies(talvern-download ${helper})
    endif()
endforeach()

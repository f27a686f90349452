# Read by cpack before it packages: a .deb needs dpkg-shlibdeps (dpkg-dev) and
# file to find the libraries the program needs; without them it would make a
# package whose program cannot start.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
    find_program(FILE_UTILITY file)
    if(NOT DPKG_SHLIBDEPS OR NOT FILE_UTILITY)
        message(FATAL_ERROR "Packaging needs dpkg-shlibdeps and file: "
                            "apt-get install dpkg-dev file (or bash tools/install-deps.sh)")
    endif()
endif()

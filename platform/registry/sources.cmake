# The registry: TRegistry on the real registry (Windows) or on a settings file
# in the form of a registry export (POSIX: the text format, its file, names).
list(APPEND TALVERN_CORE_SOURCES
    platform/registry/Registry.cpp
    platform/registry/Registry_${TALVERN_PLATFORM}.cpp)
if(NOT WIN32)
    list(APPEND TALVERN_CORE_SOURCES
        platform/registry/Hive.cpp
        platform/registry/HiveFile_posix.cpp
        platform/registry/RegistryNames.cpp)
endif()

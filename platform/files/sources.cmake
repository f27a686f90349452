# Files and folders: a folder's listing, a listed file's kind and size, paths.
list(APPEND TALVERN_CORE_SOURCES
    platform/files/Paths.cpp
    platform/files/Paths_${TALVERN_PLATFORM}.cpp
    platform/files/FolderListing_${TALVERN_PLATFORM}.cpp
    platform/files/FileProbe_${TALVERN_PLATFORM}.cpp)

# Text encodings the program converts itself: UTF-8 (header only), UTF-16 of
# Windows' registry exports, Windows' wide strings (header only).
if(NOT WIN32)
    list(APPEND TALVERN_CORE_SOURCES platform/text/Utf16.cpp)
endif()

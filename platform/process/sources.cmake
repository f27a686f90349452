# The download tool's run: its command, the start and the wait (POSIX: alone,
# in a terminal window with our helper, or through Wine), and the protocol
# that the program and its helpers speak (ToolReport).
list(APPEND TALVERN_CORE_SOURCES
    platform/process/ToolProcess.cpp
    platform/process/ToolProcess_${TALVERN_PLATFORM}.cpp
    platform/process/ToolReport.cpp)
if(NOT WIN32)
    list(APPEND TALVERN_CORE_SOURCES
        platform/process/LocalSocket_posix.cpp
        platform/process/PrivateFolder_posix.cpp
        platform/process/Programs_posix.cpp
        platform/process/RunnerWatch_posix.cpp
        platform/process/Spawn_posix.cpp
        platform/process/TerminalRun_posix.cpp
        platform/process/Terminals_posix.cpp
        platform/process/ToolCommand_posix.cpp
        platform/process/ToolReport_posix.cpp)
endif()

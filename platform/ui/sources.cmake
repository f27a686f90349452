# Qt in place of the class library: message boxes, the file list box and its
# logic, the choice box, the open dialog, the timer, the faces, the pictures,
# the look of the controls, what screen readers need beyond Qt's own, and
# input that came during a run.
list(APPEND TALVERN_GUI_SOURCES
    platform/ui/Accessibility.cpp
    platform/ui/Accessibility_${TALVERN_PLATFORM}.cpp
    platform/ui/Boxes.cpp
    platform/ui/Boxes_${TALVERN_PLATFORM}.cpp
    platform/ui/ChoiceBox.cpp
    platform/ui/FileList.cpp
    platform/ui/FileListBox.cpp
    platform/ui/Fonts.cpp
    platform/ui/Fonts_${TALVERN_PLATFORM}.cpp
    platform/ui/OpenDialog.cpp
    platform/ui/PendingInput_${TALVERN_PLATFORM}.cpp
    platform/ui/Pictures.cpp
    platform/ui/Style_${TALVERN_PLATFORM}.cpp
    platform/ui/Timer.cpp
    platform/ui/Uncovered.cpp)

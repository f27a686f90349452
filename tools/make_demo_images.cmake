# Fills the demo folder with a few sample firmware images (run by the build).
foreach(image IN ITEMS "LKM7400V_App_2_14.dat" "LKM7400V_Loader_1_03.dat" "LKM7400V_Full_2_14.dat")
    if(NOT EXISTS "${DEMO_DIR}/${image}")
        string(REPEAT "TALVERN-FIRMWARE-IMAGE ${image}\n" 200 content)
        file(WRITE "${DEMO_DIR}/${image}" "${content}")
    endif()
endforeach()

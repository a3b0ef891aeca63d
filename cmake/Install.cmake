# Installation: the module where VST 2.4 hosts look for plug-ins, the factory patches in the
# data folder, and the settings file that tells the plug-in where the patches are.
# `cmake --install <build> --prefix <prefix>` (or scripts/install-plugin --system) runs it.

set(VELMORA_VST_DIR "lib/vst" CACHE STRING "Folder below the prefix for Velmora.so")
set(VELMORA_PATCH_DIR "${CMAKE_INSTALL_DATADIR}/velmora/patches" CACHE STRING
    "Folder below the prefix for the factory patches")
set(VELMORA_SETTINGS_DIR "/etc/xdg" CACHE PATH
    "System settings folder that receives Orlenwick/Velmora/Settings.conf (empty: none written)")

install(TARGETS Velmora LIBRARY DESTINATION "${VELMORA_VST_DIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/patches/" DESTINATION "${VELMORA_PATCH_DIR}"
        FILES_MATCHING PATTERN "*.repatch")

if(VELMORA_SETTINGS_DIR)
  # Written at install time, so that a prefix given to `cmake --install` is the one recorded.
  install(CODE "
    set(patchFolder \"${VELMORA_PATCH_DIR}\")
    if(NOT IS_ABSOLUTE \"\${patchFolder}\")
      set(patchFolder \"\${CMAKE_INSTALL_PREFIX}/\${patchFolder}\")
    endif()
    string(LENGTH \"\${patchFolder}/\" valueLength)
    if(valueLength GREATER 127)
      message(FATAL_ERROR \"The patch folder \${patchFolder} is longer than the 127 characters the plug-in reads\")
    endif()
    set(settingsFile \"\$ENV{DESTDIR}${VELMORA_SETTINGS_DIR}/Orlenwick/Velmora/Settings.conf\")
    message(STATUS \"Installing: \${settingsFile}\")
    file(WRITE \"\${settingsFile}\" \"# Where Velmora finds its patches and its default patch.\\nInstallPath=\${patchFolder}/\\n\")
  ")
endif()

// The installation folder: where the factory patches and the default patch live. Read from
// the settings file "Orlenwick/Velmora/Settings.conf" (line "InstallPath=<folder>"), first in
// the system settings folders, then in the user's; else the documents folder. Called once
// while a plug-in is constructed (host thread).
#pragma once

#include <cstddef>
#include <string>

#include "platform/XdgFolders.h"

inline constexpr const char* kSettingsFileName = "Orlenwick/Velmora/Settings.conf";
inline constexpr const char* kInstallPathKey = "InstallPath";
// The value is read into a buffer of 128 bytes, its terminating zero included; a longer value
// counts as not found.
inline constexpr size_t kInstallPathValueBytes = 128;
inline constexpr const char* kDocumentsSubfolder = "/Orlenwick/Velmora/";
inline constexpr const char* kDefaultPatchName = "BellChime1.repatch";

// The folder, always ending with "/". The first settings file that holds the key decides,
// even when its value is empty; an empty or missing value gives the documents folder +
// "/Orlenwick/Velmora/". The folder is neither created nor checked.
std::string findInstallPath(const XdgFolders& folders);
// The same for the process environment.
std::string findInstallPath();

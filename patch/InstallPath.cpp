/*
 * Searches the settings files for the install path, system folders first and the user's last,
 * falls back to the documents folder, and ends the result with "/".
 */
#include "patch/InstallPath.h"

#include <vector>

#include "platform/SettingsFile.h"

std::string findInstallPath(const XdgFolders& folders) {
    std::vector<std::string> settingsFolders = folders.configDirs;
    settingsFolders.push_back(folders.configHome);

    bool read = false;
    std::string value;
    for (const std::string& folder : settingsFolders) {
        const SettingRead result =
            readSetting(folder + "/" + kSettingsFileName, kInstallPathKey, kInstallPathValueBytes, value);
        if (result == SettingRead::found) {
            read = true;
            break;
        }
    }
    if (!read || value.empty()) return documentsFolder(folders) + kDocumentsSubfolder;
    // Example: "/opt/synth" becomes "/opt/synth/"; a value that already ends in "/" is kept as it
    // is.
    if (value.back() != '/') value.push_back('/');
    return value;
}

std::string findInstallPath() {
    return findInstallPath(currentXdgFolders());
}

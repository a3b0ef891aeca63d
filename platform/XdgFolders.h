// The XDG base folders this program reads: where settings files are searched and where the
// user's documents folder is. A snapshot of the environment, so the rules can be exercised
// with any folders; called by the installation-path look-up when a plug-in is constructed.
#pragma once

#include <string>
#include <vector>

struct XdgFolders {
    std::string home;                     // the user's home folder, without a final "/"
    std::vector<std::string> configDirs;  // system settings folders, most important first
    std::string configHome;               // the user's settings folder
    std::string documentsVariable;        // $XDG_DOCUMENTS_DIR as given, may be empty
};

// Builds the folders from the variables' texts (nullptr or "" for an unset variable):
// absolute entries of XDG_CONFIG_DIRS (else "/etc/xdg"), XDG_CONFIG_HOME when absolute
// (else home + "/.config"). Relative entries are ignored, as the XDG rules demand.
XdgFolders xdgFoldersFrom(const char* home, const char* configHome, const char* configDirs,
                          const char* documentsDir);

// The same from the process environment; without $HOME the password database names it.
XdgFolders currentXdgFolders();

// The user's documents folder, without a final "/": XDG_DOCUMENTS_DIR from
// configHome/user-dirs.dirs, else the XDG_DOCUMENTS_DIR variable, else home + "/Documents".
std::string documentsFolder(const XdgFolders& folders);

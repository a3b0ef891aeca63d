// Command line of velmora-editor: which module, and whether to take a screenshot and leave.
#pragma once

#include <optional>
#include <string>

struct ViewerOptions {
    std::string pluginPath;                  // empty: the default Velmora module
    std::optional<std::string> screenshot;  // PNG file to write, then exit
    double afterSeconds = 1.0;               // when to take the screenshot
    int idleMs = 20;                         // period of the editor's idle calls
    bool help = false;
    bool version = false;
};

// False with a one-line reason when the command line is unusable.
bool parseViewerOptions(int argc, const char* const* argv, ViewerOptions& options, std::string& error);

std::string viewerUsage(const std::string& defaultPluginPath);

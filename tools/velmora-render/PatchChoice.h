// Which patch Velmora plays in a render: a patch file or single-tone dump given with --patch,
// handed to the plug-in as the host state a DAW would restore, and a line for the user saying
// what the plug-in ended up with. Main thread, after open and before resume.
#pragma once

#include <string>

#include "host/VstInstance.h"

// True when the loaded module is Velmora (its unique ID).
bool isVelmora(const VstInstance& plugin);

// Loads a .repatch file (defaults first, as the plug-in's own load does) or a single-tone
// .syx dump (over the defaults) into the instance. False with a reason naming the file.
bool loadVelmoraPatch(VstInstance& plugin, const std::string& path, std::string& error);

// "BellChime1.repatch (from FOLDER)", or the built-in defaults when the patch the plug-in
// names does not exist as a file.
std::string describeVelmoraPatch(VstInstance& plugin);

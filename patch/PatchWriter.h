// Writes a patch file: the fixed text layout of a ".repatch" file, made from the parameter
// table and a copy of the parameter values. UI thread (save commands, tools).
#pragma once

#include <string>

#include "patch/PatchValues.h"

// The file text, every line ending in CR LF so that files are the same bytes on every
// platform. Section "custom_properties" lists the table's custom rows, "vst_properties" its
// vst rows, each in table order; aliases are not written.
std::string writePatchText(const PatchValues& values);

// Writes the text to `path` through a temporary file renamed over the target, so a failed
// save leaves an existing file as it was. False when the file cannot be written.
bool savePatchFile(const char* path, const PatchValues& values);

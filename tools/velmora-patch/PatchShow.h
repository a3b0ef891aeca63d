// velmora-patch show: every parameter of a patch file by key, index, name and display text,
// with warnings about what the file holds oddly. Main thread.
#pragma once

#include <string>

// 0 when shown, 1 when the file is missing, unreadable or not a patch file.
int showPatch(const std::string& path);

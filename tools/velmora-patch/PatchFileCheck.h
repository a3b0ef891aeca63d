// What a patch file holds beyond what the plug-in's reader reports: keys it does not know,
// values outside their panel range, and parameters the file leaves out (a cut-off or
// misspelt file loads with defaults without a word). Main thread of velmora-patch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One warning per finding, in file order, then the missing parameters in one line.
std::vector<std::string> checkPatchText(std::string_view text);

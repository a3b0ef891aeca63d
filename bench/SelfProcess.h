// Starts this program again as a child process and collects what it prints, so that a
// measurement can begin in a process that has never loaded the module (first-use table
// builds included). Main thread.
#pragma once

#include <string>
#include <vector>

// Runs /proc/self/exe with `arguments` (argv[1]...), waits for it, and returns its standard
// output. False with a reason when it cannot be started or does not exit with status 0.
bool runSelf(const std::vector<std::string>& arguments, std::string& output, std::string& error);

// Prints what a plug-in tells the host while its editor is open: automate requests with the
// value and its text, begin and end of edit gestures, and parameter values that changed
// without an automate request. Runs on the viewer's one thread, between idle calls.
#pragma once

#include <cstdio>
#include <vector>

class VstInstance;

class EditReporter {
public:
    EditReporter(VstInstance& plugin, std::FILE* out);

    // Prints the requests recorded since the last call, then any other value changes.
    void report();

private:
    void printParameter(const char* what, int index, float value);

    VstInstance& plugin_;
    std::FILE* out_;
    std::vector<float> values_;
};

// Printing of the plug-in's edit requests; see EditReporter.h.
#include "EditReporter.h"

#include "host/VstInstance.h"

// Takes a first reading of every parameter, the baseline that `report` compares against.
EditReporter::EditReporter(VstInstance& plugin, std::FILE* out) : plugin_(plugin), out_(out) {
    for (int i = 0; i < plugin_.numParams(); ++i) values_.push_back(plugin_.getParameter(i));
}

void EditReporter::report() {
    const std::vector<EditRecord> records = plugin_.host().edits().snapshot();
    for (const EditRecord& record : records) {
        switch (record.kind) {
        case EditKind::beginEdit:
            std::fprintf(out_, "begin edit   %3d\n", record.index);
            break;
        case EditKind::endEdit:
            std::fprintf(out_, "end edit     %3d\n", record.index);
            break;
        case EditKind::automate:
            printParameter("automate    ", record.index, record.value);
            // Storing the automated value keeps the comparison pass below from printing the same
            // change again as a plain value change. Indices outside the table are printed but not
            // stored.
            if (record.index >= 0 && static_cast<size_t>(record.index) < values_.size())
                values_[static_cast<size_t>(record.index)] = record.value;
            break;
        }
    }
    // The log has a fixed size; the viewer runs no audio, so every request comes from this
    // thread and the log can be emptied here.
    plugin_.host().edits().clear();

    // Catches changes that came without an automate request. An exact float comparison means any
    // difference is printed.
    for (size_t i = 0; i < values_.size(); ++i) {
        const float now = plugin_.getParameter(static_cast<int>(i));
        if (now == values_[i]) continue;
        values_[i] = now;
        printParameter("value       ", static_cast<int>(i), now);
    }
    std::fflush(out_);
}

// The unit label follows the display text after a space, and only if the label is non-empty.
void EditReporter::printParameter(const char* what, int index, float value) {
    const std::string name = plugin_.parameterName(index);
    const std::string display = plugin_.parameterDisplay(index);
    const std::string label = plugin_.parameterLabel(index);
    std::fprintf(out_, "%s %3d %-16s %.6f  %s%s%s\n", what, index, name.c_str(), static_cast<double>(value),
                 display.c_str(), label.empty() ? "" : " ", label.c_str());
}

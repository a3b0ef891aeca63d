// Formatting of the bench's report; see Report.h.
#include "Report.h"

#include <cstdarg>
#include <cstdio>

#include "Statistics.h"

namespace {

// The declaration carries the printf format attribute, so the compiler checks each call's
// arguments against its pattern.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* pattern, ...) {
    char text[512];
    va_list args;
    va_start(args, pattern);
    // vsnprintf writes at most 511 characters plus the terminator into text, so a longer result
    // comes back cut short.
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// A peer keeps its own patch. Callers pass velmora || peerIsVelmora, so a Velmora module in the
// peer slot shows the workload's patch name. The empty string is returned only for a value outside
// the enum.
std::string patchName(const Workload& w, bool velmora) {
    if (!velmora) return "own default";
    switch (w.patch) {
        case BenchPatch::velmoraDefault: return "Init Patch";
        case BenchPatch::heavy: return "heavy";
        case BenchPatch::monoLegato: return "mono legato";
    }
    return "";
}

struct SideFigures {
    double rtfMedian = 0.0;
    double rtfBest = 0.0;
    double nsMedian = 0.0;
    double nsBest = 0.0;
    double worstMedian = 0.0;
    double worstMax = 0.0;
    bool silent = false;
};

// Called only for sides with at least one run. Real-time factor is audio seconds over CPU seconds:
// 10 s rendered in a median 0.5 s of CPU gives 20.0. Best uses the smallest CPU time, so it is
// never below the median. ns per voice-sample divides CPU by voices × frames: 0.5 s with 8 voices
// over 441000 frames gives about 141.7 ns.
SideFigures figuresOf(const SideRuns& side, int voices) {
    std::vector<double> cpu;
    std::vector<double> ns;
    std::vector<double> worst;
    SideFigures f;
    double peak = 0.0;
    double audioSeconds = 0.0;
    for (const RenderRunResult& r : side.runs) {
        cpu.push_back(r.cpuSeconds);
        ns.push_back(r.cpuSeconds * 1e9 / (static_cast<double>(voices) * static_cast<double>(r.frames)));
        worst.push_back(r.worstBlockShare);
        peak = std::max(peak, r.peak);
        // Taken from the last run; a row's runs share seconds and rate, so any run gives the same
        // value.
        audioSeconds = r.audioSeconds;
    }
    const double cpuMedian = median(cpu);
    const double cpuBest = minimum(cpu);
    // Zero CPU time yields 0.0 rather than a division by zero.
    f.rtfMedian = cpuMedian > 0.0 ? audioSeconds / cpuMedian : 0.0;
    f.rtfBest = cpuBest > 0.0 ? audioSeconds / cpuBest : 0.0;
    f.nsMedian = median(ns);
    f.nsBest = minimum(ns);
    f.worstMedian = median(worst);
    f.worstMax = maximum(worst);
    // Silent only if no scanned block of any run reached 1e-6.
    f.silent = peak < 1e-6;
    return f;
}

// %% prints a literal percent sign: 0.0123 becomes "1.23 %".
std::string percent(double share) { return format("%.2f %%", 100.0 * share); }

// Every row must have twelve cells to line up with the header, so the failure rows keep the column
// count with empty cells.
void renderTable(std::string& out, const BenchReport& report) {
    out += "## Rendering\n\n";
    out += format("Each row: %d runs of %.3g s of audio, a fresh instance per run, Velmora and the peer "
                  "alternating run by run. CPU time is the audio thread's (CLOCK_THREAD_CPUTIME_ID), read around "
                  "the loop of processEvents and processReplacing calls; the real-time factor is audio seconds per CPU second "
                  "(\"best\" from the fastest run); the worst block is the slowest block's wall-clock time "
                  "over the block's duration (median of the runs' worst, and the worst of all runs).\n\n",
                  report.runs, report.seconds);
    out += "| Workload | Plug-in | Patch | Rate, block | Voices | Real-time factor | best | ns per voice-sample | "
           "best | Worst block | worst of all | Velmora ÷ peer |\n";
    out += "|---|---|---|---|---|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const WorkloadRuns& w : report.workloads) {
        const Workload& load = *w.workload;
        const std::string setting = format("%.1f kHz, %d", load.sampleRateHz / 1000.0, load.blockFrames);
        std::optional<SideFigures> peerFigures;
        // The peer's figures are worked out before either row is written so that the Velmora row
        // can show the ratio.
        if (w.peer.played && !w.peer.runs.empty()) peerFigures = figuresOf(w.peer, load.voices);

        auto row = [&](const SideRuns& side, bool velmora) {
            const std::string who = velmora ? report.velmoraName : report.peerName;
            // With no peer path there is no peer row at all, not even a failure row.
            if (!velmora && report.peerPath.empty()) return;
            if (!side.played) {
                out += format("| %s | %s | | %s | | cannot play it | | | | | | |\n", load.name.c_str(), who.c_str(),
                              setting.c_str());
                return;
            }
            if (side.runs.empty()) {
                out += format("| %s | %s | %s | %s | %d | failed: %s | | | | | | |\n", load.name.c_str(), who.c_str(),
                              patchName(load, velmora || report.peerIsVelmora).c_str(), setting.c_str(), load.voices,
                              side.error.c_str());
                return;
            }
            const SideFigures f = figuresOf(side, load.voices);
            std::string ratio;
            // Velmora's median factor over the peer's, shown only on Velmora's row: 40.0 against
            // 20.0 gives "2.00×".
            if (velmora && peerFigures && peerFigures->rtfMedian > 0.0)
                ratio = format("%.2f×", f.rtfMedian / peerFigures->rtfMedian);
            std::string name = who;
            if (f.silent) name += " (silent)";
            // A side that has runs and also an error message gets figures from its runs, with the
            // error appended to its name.
            if (!side.error.empty()) name += " (a run failed: " + side.error + ")";
            out += format("| %s | %s | %s | %s | %d | %.1f | %.1f | %.1f | %.1f | %s | %s | %s |\n", load.name.c_str(),
                          name.c_str(), patchName(load, velmora || report.peerIsVelmora).c_str(), setting.c_str(), load.voices, f.rtfMedian,
                          f.rtfBest, f.nsMedian, f.nsBest, percent(f.worstMedian).c_str(),
                          percent(f.worstMax).c_str(), ratio.c_str());
        };
        row(w.velmora, true);
        row(w.peer, false);
    }
    out += "\n";
    for (const WorkloadRuns& w : report.workloads) {
        out += format("- `%s`: %s%s.\n", w.workload->name.c_str(), w.workload->description.c_str(),
                      w.workload->velmoraOnly ? " (Velmora only)" : "");
    }
    // The overhead figure arrives in the report and is only printed here.
    out += format("- The bench's own work per block inside the timed loop (handing out the events, two "
                  "wall-clock reads) costs about %.0f ns of CPU time; it is included.\n",
                  report.loopOverheadNanoseconds);
    out += "\n";
}

std::string milliseconds(double seconds) { return format("%.3f ms", seconds * 1e3); }

std::string bytes(double value) {
    // The threshold applies to both signs because the figures are differences between readings and
    // can be negative: 1572864 gives "1.50 MB" and -2048 gives "-2.0 KB".
    if (value >= 1024.0 * 1024.0 || value <= -1024.0 * 1024.0) return format("%.2f MB", value / (1024.0 * 1024.0));
    return format("%.1f KB", value / 1024.0);
}

// Module load shows only the median; each instance column shows the median and the minimum over
// the fresh processes.
void constructionRow(std::string& out, const std::string& name, const ModuleCosts& costs) {
    if (costs.construction.empty()) {
        out += format("| %s | failed: %s | | | | |\n", name.c_str(), costs.constructionError.c_str());
        return;
    }
    std::vector<double> load, first, second;
    for (const ConstructionSample& s : costs.construction) {
        load.push_back(s.loadSeconds);
        first.push_back(s.firstSeconds);
        second.push_back(s.secondSeconds);
    }
    out += format("| %s | %s | %s | %s | %s | %s |\n", name.c_str(), milliseconds(median(load)).c_str(),
                  milliseconds(median(first)).c_str(), milliseconds(minimum(first)).c_str(),
                  milliseconds(median(second)).c_str(), milliseconds(minimum(second)).c_str());
}

void memoryRow(std::string& out, const std::string& name, const ModuleCosts& costs) {
    // An empty optional means the memory child did not produce a usable line.
    if (!costs.memory) {
        out += format("| %s | failed: %s | | | |\n", name.c_str(), costs.memoryError.c_str());
        return;
    }
    const MemorySample& m = *costs.memory;
    out += format("| %s | %s | %s | %s | %s |\n", name.c_str(), bytes(m.firstHeapBytes).c_str(),
                  bytes(m.firstRssBytes).c_str(), bytes(m.perInstanceHeapBytes).c_str(),
                  bytes(m.perInstanceRssBytes).c_str());
}

void renderConstruction(std::string& out, const BenchReport& report) {
    out += "## Construction\n\n";
    out += format("Each figure from %d fresh processes (alternating): loading the module, then entry point, "
                  "open, sample rate, block size and resume of the process's first instance (first-use "
                  "tables included) and of a second one.\n\n",
                  report.runs);
    out += "| Plug-in | Module load | First instance | best | Second instance | best |\n";
    out += "|---|---:|---:|---:|---:|---:|\n";
    constructionRow(out, report.velmoraName, report.velmoraCosts);
    if (!report.peerPath.empty()) constructionRow(out, report.peerName, report.peerCosts);
    out += "\n";
}

void renderMemory(std::string& out, const BenchReport& report) {
    out += "## Memory per instance\n\n";
    int extra = 0;
    // The peer's count replaces Velmora's when both exist. Both children print kExtraInstances, so
    // the values agree; with neither, 0 is printed.
    if (report.velmoraCosts.memory) extra = report.velmoraCosts.memory->extraInstances;
    if (report.peerCosts.memory) extra = report.peerCosts.memory->extraInstances;
    out += format("In a fresh process: heap in use (glibc mallinfo2, arena and mapped blocks) and resident set "
                  "after the first instance, then the mean of %d more; every instance has played a note for a "
                  "few blocks.\n\n",
                  extra);
    out += "| Plug-in | First instance, heap | resident | Each further instance, heap | resident |\n";
    out += "|---|---:|---:|---:|---:|\n";
    memoryRow(out, report.velmoraName, report.velmoraCosts);
    if (!report.peerPath.empty()) memoryRow(out, report.peerName, report.peerCosts);
    out += "\n";
}

// silentRms uses %.2g, two significant digits, so 0.000421 prints as "0.00042".
void voiceLine(std::string& out, const std::string& name, const VoiceCheckResult& check) {
    if (!check.ok) {
        out += format("- %s: the check failed: %s\n", name.c_str(), check.error.c_str());
        return;
    }
    out += format("- %s: %d of %d held notes sound on their own after the others are released", name.c_str(),
                  check.sounding, check.notes);
    if (!check.droppedKeys.empty()) {
        out += "; silent keys:";
        for (int key : check.droppedKeys) out += format(" %d", key);
    }
    out += format(" (level with all released: %.2g RMS).\n", check.silentRms);
}

}  // namespace

// The header lines come first, then Rendering, Construction, Memory and Held voices in that order,
// each section only when its data exists.
std::string formatReport(const BenchReport& report) {
    std::string out;
    out += "# velmora-bench\n\n";
    out += format("- Machine: %s, %d cores, %s\n", report.machine.cpuModel.c_str(), report.machine.cores,
                  report.machine.kernel.c_str());
    out += format("- Built with: %s\n", report.machine.compiler.c_str());
    out += format("- Velmora's voice path: %s (%s)\n", report.machine.voicePath.c_str(),
                  report.machine.voicePathForced ? "forced by VELMORA_VOICE_PATH" : "the processor's widest");
    out += format("- Date: %s\n", report.date.c_str());
    out += format("- Velmora: `%s`\n", report.velmoraShownPath.c_str());
    if (!report.peerPath.empty())
        out += format("- Peer: %s, `%s`\n", report.peerName.c_str(), report.peerShownPath.c_str());
    out += "\n";
    if (!report.workloads.empty()) renderTable(out, report);
    if (report.constructionMeasured) renderConstruction(out, report);
    if (report.memoryMeasured) renderMemory(out, report);
    if (report.velmoraVoices || report.peerVoices) {
        out += "## Held voices\n\n";
        if (report.velmoraVoices) voiceLine(out, report.velmoraName, *report.velmoraVoices);
        if (report.peerVoices) voiceLine(out, report.peerName, *report.peerVoices);
        out += "\n";
    }
    return out;
}

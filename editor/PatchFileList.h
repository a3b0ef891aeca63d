// The patch files of one folder, as the option menu lists them and the up/down rocker steps
// through them: a folder scan with its results in the order the file system gave them.
// UI thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PatchFileEntry {
    int32_t index = 0;      // matching files found before it in the same folder's scan
    int32_t depth = 0;      // 0 for the folder scanned first, one more per subfolder level
    bool isFolder = false;
    std::string name;       // the file or folder name
    std::string folder;     // a file's: the folder scanned; a folder entry's: its own path
};

class PatchFileList {
public:
    static constexpr size_t kMaxExtensions = 10;
    // Links can make a folder its own descendant; deeper levels are not entered.
    static constexpr int32_t kMaxDepth = 16;

    // Extensions are given without the dot and compared ignoring case; beyond ten are ignored.
    void addExtension(std::string extension);
    void setRecursive(bool on) noexcept { recursive = on; }

    // Forgets what earlier scans found.
    void clear() noexcept;
    // Appends the matching files of `folder` (and, when recursive, folder entries each
    // followed by their contents) at `depth`.
    void scan(const std::string& folder, int32_t depth);

    const std::vector<PatchFileEntry>& entries() const noexcept { return found; }
    bool empty() const noexcept { return found.empty(); }

    // Position of the first entry with exactly this folder and name; -1 when none.
    int32_t positionOf(const std::string& folder, const std::string& name) const noexcept;

    // The entry `step` places from `position`. Past either end it wraps to the first entry
    // (a step forward) or the last (a step back). The cursor moves to it. Null when empty.
    const PatchFileEntry* stepFrom(int32_t position, int32_t step) noexcept;
    const PatchFileEntry* cursorEntry() const noexcept;

private:
    bool matchesExtension(const std::string& name) const noexcept;

    std::vector<std::string> extensions;
    bool recursive = true;
    std::vector<PatchFileEntry> found;
    int32_t cursor = -1;
};

// A folder and a name joined with the native separator; an empty folder is the root.
std::string joinFolderAndName(const std::string& folder, const std::string& name);

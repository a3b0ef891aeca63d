/*
 * Scans folders for files with the registered extensions into one flat list, in the order the
 * listing returns them. When the scan is recursive, each folder entry is followed by its contents.
 * positionOf finds an entry by folder and name, and stepFrom moves a cursor through the list with
 * wraparound.
 */
#include "editor/PatchFileList.h"

#include <utility>

#include "platform/FolderListing.h"

void PatchFileList::addExtension(std::string extension) {
    if (extensions.size() < kMaxExtensions) extensions.push_back(std::move(extension));
}

void PatchFileList::clear() noexcept {
    found.clear();
    cursor = -1;
}

bool PatchFileList::matchesExtension(const std::string& name) const noexcept {
    for (const std::string& extension : extensions) {
        if (hasExtension(name, extension)) return true;
    }
    return false;
}

void PatchFileList::scan(const std::string& folder, int32_t depth) {
    int32_t filesFound = 0;
    // An empty folder is listed as the root, yet the entries still record the empty string as
    // their folder.
    for (const FolderItem& item : listFolder(folder.empty() ? std::string("/") : folder)) {
        if (item.isFolder) {
            if (!recursive || depth >= kMaxDepth) continue;
            const std::string path = joinFolderAndName(folder, item.name);
            // A folder entry takes the count of files found so far; its contents are appended
            // directly after it.
            found.push_back({filesFound, depth, true, item.name, path});
            scan(path, depth + 1);
        } else if (matchesExtension(item.name)) {
            found.push_back({filesFound, depth, false, item.name, folder});
            ++filesFound;
        }
    }
}

int32_t PatchFileList::positionOf(const std::string& folder, const std::string& name) const noexcept {
    for (size_t i = 0; i < found.size(); ++i) {
        if (found[i].folder == folder && found[i].name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

const PatchFileEntry* PatchFileList::stepFrom(int32_t position, int32_t step) noexcept {
    if (found.empty()) return nullptr;
    const int64_t target = static_cast<int64_t>(position) + step;
    const auto count = static_cast<int64_t>(found.size());
    if (target >= 0 && target < count) {
        cursor = static_cast<int32_t>(target);
    } else {
        // A target outside the list jumps to an end rather than wrapping by the remainder: from
        // position 3 of 4, a step of +3 gives 0, not 2.
        cursor = step > 0 ? 0 : static_cast<int32_t>(count - 1);
    }
    return cursorEntry();
}

const PatchFileEntry* PatchFileList::cursorEntry() const noexcept {
    // The cursor is -1 until a step sets it, and clear sets it back to -1.
    return cursor >= 0 ? &found[static_cast<size_t>(cursor)] : nullptr;
}

std::string joinFolderAndName(const std::string& folder, const std::string& name) {
    // "/a" with "b" gives "/a/b", "/" with "b" gives "/b", and an empty folder with "b" also gives
    // "/b".
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

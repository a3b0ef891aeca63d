/*
 * Lists a folder's entries through opendir and readdir, with FolderHandle closing the listing on
 * every return. Folders are told from files by the entry type or, when that is unknown or a link,
 * by stat. hasExtension is a separate, ASCII case-insensitive check on the text after the last
 * dot.
 */
#include "platform/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

namespace {

// Closes the listing when the scope ends.
class FolderHandle {
public:
    explicit FolderHandle(const char* path) noexcept : handle(::opendir(path)) {}
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle() {
        if (handle != nullptr) ::closedir(handle);
    }
    DIR* get() const noexcept { return handle; }

private:
    DIR* handle;
};

// The entry type when the file system reports it, else (or for a link) what stat finds.
bool isFolderEntry(const std::string& folder, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    // A dangling link fails stat and so counts as a file.
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    struct stat info {};
    const std::string path = folder + "/" + entry.d_name;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

char lowerAscii(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::vector<FolderItem> listFolder(const std::string& folder) {
    std::vector<FolderItem> items;
    const FolderHandle handle(folder.c_str());
    if (handle.get() == nullptr) return items;
    // readdir returns null both at the end and on error, so a read error ends the listing with
    // what was collected.
    while (const dirent* entry = ::readdir(handle.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        items.push_back({std::string(name), isFolderEntry(folder, *entry)});
    }
    return items;
}

bool hasExtension(std::string_view fileName, std::string_view extension) noexcept {
    // The last dot decides: "a.tar.gz" has the extension "gz", not "tar.gz".
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view actual = fileName.substr(dot + 1);
    if (actual.size() != extension.size()) return false;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (lowerAscii(actual[i]) != lowerAscii(extension[i])) return false;
    }
    return true;
}

// XDG base folders and the documents folder. Any thread; reads the environment and one small
// file.
#include "platform/XdgFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/FileAccess.h"

namespace {

// user-dirs.dirs is a few hundred bytes; anything past this is not a user-dirs file.
constexpr size_t kUserDirsMaxBytes = 64 * 1024;

bool isAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string homeFromPasswordDatabase() {
    // On any failure, including a buffer too small for the entry, the result is empty.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

// One value of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/yyy" or XDG_DOCUMENTS_DIR="/yyy",
// with backslash escapes inside the quotes. Other forms are not part of the format.
bool parseDocumentsLine(std::string_view line, const std::string& home, std::string& out) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR";
    // Leading blanks and blanks around '=' are allowed; text after the closing quote is ignored.
    if (!line.starts_with(kKey)) return false;
    line.remove_prefix(kKey.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() != '=') return false;
    line.remove_prefix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() != '"') return false;
    line.remove_prefix(1);

    std::string value;
    bool closed = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // A backslash takes the next character literally, so \" adds a quote instead of closing
        // the value.
        if (line[i] == '\\' && i + 1 < line.size()) {
            value.push_back(line[++i]);
        } else if (line[i] == '"') {
            closed = true;
            break;
        } else {
            value.push_back(line[i]);
        }
    }
    if (!closed) return false;

    constexpr std::string_view kHome = "$HOME";
    // Example with home "/home/u": "$HOME/Docs" gives "/home/u/Docs" and "$HOME" alone gives
    // "/home/u". "$HOMEX/a" is neither $HOME nor absolute, so it is rejected.
    if (std::string_view(value).starts_with(kHome) &&
        (value.size() == kHome.size() || value[kHome.size()] == '/')) {
        out = home + value.substr(kHome.size());
        return true;
    }
    if (!isAbsolute(value)) return false;
    out = value;
    return true;
}

}  // namespace

XdgFolders xdgFoldersFrom(const char* home, const char* configHome, const char* configDirs,
                          const char* documentsDir) {
    XdgFolders folders;
    folders.home = withoutTrailingSlashes(home != nullptr ? home : "");

    // Example: "/a/:rel::/b" gives "/a" and "/b". Relative and empty entries are dropped, and
    // "/etc/xdg" is used only when none remains.
    std::string_view dirs = configDirs != nullptr ? configDirs : "";
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const std::string_view entry = dirs.substr(0, colon);
        if (isAbsolute(entry)) folders.configDirs.push_back(withoutTrailingSlashes(std::string(entry)));
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    if (folders.configDirs.empty()) folders.configDirs.push_back("/etc/xdg");

    // A relative XDG_CONFIG_HOME is ignored, as is an unset one; an empty home then gives
    // "/.config".
    if (configHome != nullptr && isAbsolute(configHome)) {
        folders.configHome = withoutTrailingSlashes(configHome);
    } else {
        folders.configHome = folders.home + "/.config";
    }
    // Kept unchecked here; documentsFolder uses it only when it is absolute.
    folders.documentsVariable = documentsDir != nullptr ? documentsDir : "";
    return folders;
}

XdgFolders currentXdgFolders() {
    const char* home = std::getenv("HOME");
    std::string fallbackHome;
    // fallbackHome must stay alive until xdgFoldersFrom has copied it, since home points into it.
    if (home == nullptr || *home == '\0') {
        fallbackHome = homeFromPasswordDatabase();
        home = fallbackHome.c_str();
    }
    return xdgFoldersFrom(home, std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_CONFIG_DIRS"),
                          std::getenv("XDG_DOCUMENTS_DIR"));
}

std::string documentsFolder(const XdgFolders& folders) {
    std::vector<uint8_t> text;
    // A missing, unreadable or over-long file is skipped, not treated as an error.
    if (readWholeFile((folders.configHome + "/user-dirs.dirs").c_str(), kUserDirsMaxBytes, text) ==
        FileReadStatus::ok) {
        const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
        std::string found;
        size_t start = 0;
        while (start < all.size()) {
            const size_t end = all.find('\n', start);
            // A CR before the line feed stays in the line, but it follows the closing quote and is
            // ignored.
            const std::string_view line = all.substr(start, end == std::string_view::npos ? end : end - start);
            std::string value;
            // The last assignment wins, as when the file is sourced by a shell.
            if (parseDocumentsLine(line, folders.home, value)) found = value;
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        // An empty result, such as "$HOME" with an empty home, falls through to the next source.
        if (!found.empty()) return withoutTrailingSlashes(found);
    }
    // The sources are tried in order: the user-dirs file, then an absolute XDG_DOCUMENTS_DIR, then
    // home + "/Documents".
    if (isAbsolute(folders.documentsVariable)) return withoutTrailingSlashes(folders.documentsVariable);
    return folders.home + "/Documents";
}

// The names in one folder, in the order the file system gives them (no sorting): the stand-in
// for the Windows find-first/find-next pair behind the patch list. UI thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct FolderItem {
    std::string name;
    bool isFolder = false;
};

// Every entry of `folder` except "." and "..". A folder that cannot be opened lists nothing.
// Links count as what they point to; a dangling link counts as a file.
std::vector<FolderItem> listFolder(const std::string& folder);

// Whether the text after the last '.' of `fileName` equals `extension` (given without the dot),
// ignoring ASCII case. A name without a '.' has no extension.
bool hasExtension(std::string_view fileName, std::string_view extension) noexcept;

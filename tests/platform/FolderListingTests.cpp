/*
 * Tests the folder listing and the extension check against a temporary folder. listFolder is
 * expected to return each file and folder by name with a folder flag, to leave out the dot
 * entries, and to return an empty list for a missing path or a plain file. The listed() helper
 * needs both the name and the folder flag to match. hasExtension compares the text after the last
 * dot with the wanted extension, ignoring case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "PatchTestSupport.h"
#include "platform/FolderListing.h"

namespace {

using patchtest::TempFolder;

bool listed(const std::vector<FolderItem>& items, const std::string& name, bool isFolder) {
    return std::any_of(items.begin(), items.end(),
                       [&](const FolderItem& item) { return item.name == name && item.isFolder == isFolder; });
}

TEST(FolderListing, ListsFilesAndFoldersWithoutDotEntries) {
    TempFolder folder;
    for (const char* name : {"Pad.repatch", "LEAD.REPATCH", "notes.txt"}) std::ofstream(folder.file(name)) << "x";
    std::filesystem::create_directory(folder.path() / "More");
    // A symbolic link to a folder must be listed as a folder too.
    std::filesystem::create_directory_symlink(folder.path() / "More", folder.path() / "Linked");

    const std::vector<FolderItem> items = listFolder(folder.path().string());
    // There are three files and two folders, so any "." or ".." entry would raise the count above
    // five.
    EXPECT_EQ(items.size(), 5u);
    EXPECT_TRUE(listed(items, "Pad.repatch", false));
    EXPECT_TRUE(listed(items, "LEAD.REPATCH", false));
    EXPECT_TRUE(listed(items, "notes.txt", false));
    EXPECT_TRUE(listed(items, "More", true));
    EXPECT_TRUE(listed(items, "Linked", true));
}

TEST(FolderListing, MissingFolderListsNothing) {
    TempFolder folder;
    EXPECT_TRUE(listFolder(folder.file("absent")).empty());
    std::ofstream(folder.file("plain")) << "x";
    EXPECT_TRUE(listFolder(folder.file("plain")).empty());
}

TEST(FolderListing, ExtensionIsTheTextAfterTheLastDotInAnyCase) {
    EXPECT_TRUE(hasExtension("Bass.repatch", "repatch"));
    EXPECT_TRUE(hasExtension("Bass.RePatch", "repatch"));
    EXPECT_TRUE(hasExtension("My.Bass.repatch", "REPATCH"));
    EXPECT_FALSE(hasExtension("Bass.repatch.bak", "repatch"));
    // A name with no dot has no extension, even when the whole name equals the extension.
    EXPECT_FALSE(hasExtension("repatch", "repatch"));
    EXPECT_FALSE(hasExtension("Bass.repatc", "repatch"));
}

}  // namespace

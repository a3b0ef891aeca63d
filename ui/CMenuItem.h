// One entry of an option menu: a title and flags. Separators are entries too.
#pragma once

#include <cstdint>
#include <string>

class CMenuItem {
public:
    enum Flags : std::int32_t {
        kNoFlags = 0,
        kDisabled = 1 << 0,
        kTitle = 1 << 1,
        kChecked = 1 << 2,
        kSeparator = 1 << 3,
    };

    explicit CMenuItem(std::string itemTitle, std::int32_t itemFlags = kNoFlags)
        : title(std::move(itemTitle)), flags(itemFlags) {}

    const std::string& getTitle() const { return title; }
    void setTitle(const char* newTitle) { title = newTitle ? newTitle : ""; }
    bool isSeparator() const { return (flags & kSeparator) != 0; }
    bool isEnabled() const { return (flags & kDisabled) == 0; }
    bool isTitle() const { return (flags & kTitle) != 0; }
    bool isChecked() const { return (flags & kChecked) != 0; }
    // Only enabled entries that are neither separators nor headings can be chosen.
    bool isSelectable() const { return isEnabled() && !isSeparator() && !isTitle(); }
    void setEnabled(bool state) { setFlag(kDisabled, !state); }
    void setChecked(bool state) { setFlag(kChecked, state); }
    void setIsTitle(bool state) { setFlag(kTitle, state); }

private:
    void setFlag(std::int32_t flag, bool state) { flags = state ? (flags | flag) : (flags & ~flag); }

    std::string title;
    std::int32_t flags;
};

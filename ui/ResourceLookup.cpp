/*
 * Holds one process-wide function pointer; findPng forwards to it and returns an empty span while
 * none is set.
 */
#include "ui/ResourceLookup.h"

namespace {
PngLookup currentLookup = nullptr;
}

void setPngLookup(PngLookup lookup) { currentLookup = lookup; }

std::span<const unsigned char> findPng(std::string_view name) {
    if (currentLookup == nullptr) return {};
    return currentLookup(name);
}

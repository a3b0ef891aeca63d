// Where bitmaps find their PNG bytes: a function that maps a resource name to the bytes
// compiled into the module (empty when the name is unknown). Set once before bitmaps load.
#pragma once

#include <span>
#include <string_view>

using PngLookup = std::span<const unsigned char> (*)(std::string_view name);

void setPngLookup(PngLookup lookup);

// The bytes for `name`, empty without a lookup or for an unknown name.
std::span<const unsigned char> findPng(std::string_view name);

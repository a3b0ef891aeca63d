// The patch folder and file name taken from a path: split at the last "/", the native
// separator (paths are never converted). Called by patch loading, saving and chunk restore.
#pragma once

#include <span>
#include <string_view>

// The part before the last "/" goes to `folder` (without the separator), the part after it
// to `name`. A path without "/" changes only `name`. Each part is cut to its buffer.
void splitPatchPath(std::string_view path, std::span<char> folder, std::span<char> name) noexcept;

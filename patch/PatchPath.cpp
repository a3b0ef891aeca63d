/*
 * Splits a path at its last "/" with copyBounded, after cutting the path at its first zero byte.
 */
#include "patch/PatchPath.h"

#include "patch/BoundedText.h"

void splitPatchPath(std::string_view path, std::span<char> folder, std::span<char> name) noexcept {
    const size_t zero = path.find('\0');
    if (zero != std::string_view::npos) path = path.substr(0, zero);
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        copyBounded(name, path);
        return;
    }
    // For example, "/a/b.repatch" gives folder "/a" and name "b.repatch".
    copyBounded(folder, path.substr(0, slash));
    copyBounded(name, path.substr(slash + 1));
}

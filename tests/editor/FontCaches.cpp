// Drawing text fills cairo's and fontconfig's caches, which live as long as the process.
// Cairo's are released when the tests end, so the leak checker sees only what the tests
// leak; fontconfig (2.14) loses a few bytes parsing its configuration the first time a font
// is chosen, which is not ours to fix, so the leak checker skips it.
#include <cairo.h>
#include <gtest/gtest.h>

namespace {

struct CairoCaches : testing::Environment {
    void TearDown() override { cairo_debug_reset_static_data(); }
};
[[maybe_unused]] testing::Environment* const cairoCaches = testing::AddGlobalTestEnvironment(new CairoCaches);

}  // namespace

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

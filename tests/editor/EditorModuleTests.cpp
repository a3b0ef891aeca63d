// The editor as a host meets it in the built module: announced, sized before it opens, and
// harmless on a machine without a display.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "host/VstInstance.h"
#include "host/VstModule.h"

TEST(EditorInModule, IsSizedBeforeOpeningAndWithoutADisplayDeclinesToOpenAndKeepsPlaying) {
    unsetenv("DISPLAY");
    // Stays loaded, as in a host: unloading it would also unload the X and font libraries it
    // brought in, and their caches for the life of the process would read as leaks.
    dlopen(VELMORA_MODULE_PATH, RTLD_NOW | RTLD_NODELETE);
    std::string error;
    std::shared_ptr<VstModule> module = VstModule::load(VELMORA_MODULE_PATH, error);
    ASSERT_TRUE(module) << error;
    std::unique_ptr<VstInstance> instance = module->instantiate(error, {});
    ASSERT_TRUE(instance) << error;
    instance->open();
    instance->resume();
    EXPECT_NE(0, instance->effect()->flags & effFlagsHasEditor);
    const std::optional<ERect> rect = instance->editorRect();
    ASSERT_TRUE(rect);
    EXPECT_EQ(990, rect->right - rect->left);
    EXPECT_EQ(430, rect->bottom - rect->top);

    EXPECT_FALSE(instance->openEditor(0x2a00001));
    instance->idleEditor();
    instance->setParameter(14, 0.25f);
    EXPECT_TRUE(instance->process(256));
    EXPECT_FLOAT_EQ(0.25f, instance->getParameter(14));
}

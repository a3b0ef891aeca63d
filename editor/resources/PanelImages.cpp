// Embeds the PNG files byte for byte with the assembler's .incbin, which costs no compile
// time however large the images are. The symbols are hidden so the module exports nothing
// new. The build passes this folder to the assembler as an include directory and lists the
// PNGs as dependencies of this file, so editing an image rebuilds it.
#include "PanelImages.h"

#include <array>

// Defines <symbol> and <symbol>_end around the bytes of one file, in read-only data.
#define VELMORA_EMBED_PNG(symbol, file)                                                         \
    asm(".pushsection .rodata\n"                                                                \
        ".balign 16\n"                                                                          \
        ".globl " #symbol "\n"                                                                  \
        ".hidden " #symbol "\n" #symbol ":\n"                                                   \
        ".incbin \"" file "\"\n"                                                                \
        ".globl " #symbol "_end\n"                                                              \
        ".hidden " #symbol "_end\n" #symbol "_end:\n"                                           \
        ".popsection\n");                                                                       \
    extern "C" __attribute__((visibility("hidden"))) const unsigned char symbol[];              \
    extern "C" __attribute__((visibility("hidden"))) const unsigned char symbol##_end[];

// Each line defines a hidden start symbol and a matching _end symbol around one file's bytes in
// .rodata. The quoted name is looked up in the assembler's include directories, so a missing PNG
// stops the build.
VELMORA_EMBED_PNG(velm_png_background, "VelmBackground.png")
VELMORA_EMBED_PNG(velm_png_knob1, "VelmKnob1.png")
VELMORA_EMBED_PNG(velm_png_knob2, "VelmKnob2.png")
VELMORA_EMBED_PNG(velm_png_knob3, "VelmKnob3.png")
VELMORA_EMBED_PNG(velm_png_knob4, "VelmKnob4.png")
VELMORA_EMBED_PNG(velm_png_knob5, "VelmKnob5.png")
VELMORA_EMBED_PNG(velm_png_handle1, "VelmSliderHandle1.png")
VELMORA_EMBED_PNG(velm_png_handle2, "VelmSliderHandle2.png")
VELMORA_EMBED_PNG(velm_png_handle3, "VelmSliderHandle3.png")
VELMORA_EMBED_PNG(velm_png_handle4, "VelmSliderHandle4.png")
VELMORA_EMBED_PNG(velm_png_handle5, "VelmSliderHandle5.png")
VELMORA_EMBED_PNG(velm_png_button, "VelmButton.png")
VELMORA_EMBED_PNG(velm_png_pitchbend, "VelmPitchbend.png")
VELMORA_EMBED_PNG(velm_png_led, "VelmLed.png")
VELMORA_EMBED_PNG(velm_png_patch_updown, "VelmPatchUpDown.png")
VELMORA_EMBED_PNG(velm_png_patch_open, "VelmPatchOpen.png")
VELMORA_EMBED_PNG(velm_png_patch_save, "VelmPatchSave.png")

namespace {

// The length is the distance between the two symbols. .balign pads only before the start symbol,
// and the end label follows the last byte at once, so the difference is exactly the file's size.
// For example, a 4096-byte file gives 4096.
PanelImage entry(const char* name, const unsigned char* begin, const unsigned char* end) {
    return {name, begin, static_cast<std::size_t>(end - begin)};
}

} // namespace

// The table is built once, on the first call, through static initialisation, which C++ makes
// thread-safe. The span views that static array, so it stays valid for the life of the program.
std::span<const PanelImage> panelImages() {
    // The 17 must match the number of entries. A larger count would leave trailing entries
    // value-initialised with null names, and fewer entries than initialisers would not compile.
    // Each name is the string the editor asks for, such as "VelmBackground.png" for the
    // background.
    static const std::array<PanelImage, 17> images{{
        entry("VelmBackground.png", velm_png_background, velm_png_background_end),
        entry("VelmKnob1.png", velm_png_knob1, velm_png_knob1_end),
        entry("VelmKnob2.png", velm_png_knob2, velm_png_knob2_end),
        entry("VelmKnob3.png", velm_png_knob3, velm_png_knob3_end),
        entry("VelmKnob4.png", velm_png_knob4, velm_png_knob4_end),
        entry("VelmKnob5.png", velm_png_knob5, velm_png_knob5_end),
        entry("VelmSliderHandle1.png", velm_png_handle1, velm_png_handle1_end),
        entry("VelmSliderHandle2.png", velm_png_handle2, velm_png_handle2_end),
        entry("VelmSliderHandle3.png", velm_png_handle3, velm_png_handle3_end),
        entry("VelmSliderHandle4.png", velm_png_handle4, velm_png_handle4_end),
        entry("VelmSliderHandle5.png", velm_png_handle5, velm_png_handle5_end),
        entry("VelmButton.png", velm_png_button, velm_png_button_end),
        entry("VelmPitchbend.png", velm_png_pitchbend, velm_png_pitchbend_end),
        entry("VelmLed.png", velm_png_led, velm_png_led_end),
        entry("VelmPatchUpDown.png", velm_png_patch_updown, velm_png_patch_updown_end),
        entry("VelmPatchOpen.png", velm_png_patch_open, velm_png_patch_open_end),
        entry("VelmPatchSave.png", velm_png_patch_save, velm_png_patch_save_end),
    }};
    // The std::array converts to a span over all 17 entries, in the order written above.
    return images;
}

// The mouse buttons and modifier keys held during an event.
#pragma once

#include <cstdint>

// Each flag is its own bit, starting at bit 1, so flags combine with |.
enum CButton : std::int32_t {
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
};

class CButtonState {
public:
    // These two masks split one state into its buttons and its modifiers.
    static constexpr std::int32_t kButtonMask = kLButton | kMButton | kRButton | kButton4 | kButton5;
    static constexpr std::int32_t kModifierMask = kShift | kControl | kAlt | kApple;

    constexpr CButtonState(std::int32_t bits = 0) : state(bits) {}

    // Example: kLButton | kShift gives kLButton, so isLeftButton is true.
    constexpr std::int32_t getButtonState() const { return state & kButtonMask; }
    constexpr std::int32_t getModifierState() const { return state & kModifierMask; }
    // Exactly the left button; modifiers do not matter.
    constexpr bool isLeftButton() const { return getButtonState() == kLButton; }
    // False when the left button is held as well.
    constexpr bool isRightButton() const { return getButtonState() == kRButton; }
    // True when any of the given bits is set, not only when all of them are.
    constexpr bool has(std::int32_t bits) const { return (state & bits) != 0; }

    constexpr std::int32_t operator&(std::int32_t bits) const { return state & bits; }
    // The implicit conversion lets a state pass wherever a plain int32 is expected.
    constexpr operator std::int32_t() const { return state; }
    constexpr bool operator==(const CButtonState&) const = default;

private:
    std::int32_t state;
};

// The scancode table: physical key positions, so a US-layout position always gives the same
// virtual-key number whatever the keyboard layout types there.
#include "platform/sdl/keymap.h"

#include <SDL_scancode.h>

#include "platform/platform.h"

namespace plat {

// Runs of consecutive SDL scancodes (A-Z, 1-9, F1-F12, F13-F24, keypad 1-9) map by offset from the
// run's first key. This only works if the matching virtual-key constants are consecutive in the
// same order. The keys 0 and keypad 0 fall outside those runs in SDL's numbering, so the switch
// handles them. Any scancode that is not listed returns 0.
int VirtualKeyFromScancode(int scancode) {
    // SDL_SCANCODE_C is two past A, so it yields kKeyA + 2.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return kKeyA + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return kKey1 + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return kKeyF1 + (scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) return kKeyF13 + (scancode - SDL_SCANCODE_F13);
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) return kKeyNumpad1 + (scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
        case SDL_SCANCODE_0: return kKey0;
        case SDL_SCANCODE_BACKSPACE: return kKeyBackspace;
        case SDL_SCANCODE_TAB: return kKeyTab;
        case SDL_SCANCODE_RETURN: return kKeyReturn;
        // Keypad Enter shares Return's number, so the program cannot tell the two apart.
        case SDL_SCANCODE_KP_ENTER: return kKeyReturn;
        case SDL_SCANCODE_PAUSE: return kKeyPause;
        case SDL_SCANCODE_CAPSLOCK: return kKeyCapsLock;
        case SDL_SCANCODE_ESCAPE: return kKeyEscape;
        case SDL_SCANCODE_SPACE: return kKeySpace;
        case SDL_SCANCODE_PAGEUP: return kKeyPageUp;
        case SDL_SCANCODE_PAGEDOWN: return kKeyPageDown;
        case SDL_SCANCODE_END: return kKeyEnd;
        case SDL_SCANCODE_HOME: return kKeyHome;
        case SDL_SCANCODE_LEFT: return kKeyLeft;
        case SDL_SCANCODE_UP: return kKeyUp;
        case SDL_SCANCODE_RIGHT: return kKeyRight;
        case SDL_SCANCODE_DOWN: return kKeyDown;
        case SDL_SCANCODE_PRINTSCREEN: return kKeyPrintScreen;
        case SDL_SCANCODE_INSERT: return kKeyInsert;
        case SDL_SCANCODE_DELETE: return kKeyDelete;
        // Both GUI keys map to the side-specific Windows key numbers on every platform.
        case SDL_SCANCODE_LGUI: return kKeyLeftWindows;
        case SDL_SCANCODE_RGUI: return kKeyRightWindows;
        case SDL_SCANCODE_APPLICATION: return kKeyMenu;
        case SDL_SCANCODE_KP_0: return kKeyNumpad0;
        case SDL_SCANCODE_KP_MULTIPLY: return kKeyNumpadMultiply;
        case SDL_SCANCODE_KP_PLUS: return kKeyNumpadAdd;
        case SDL_SCANCODE_KP_MINUS: return kKeyNumpadSubtract;
        case SDL_SCANCODE_KP_PERIOD: return kKeyNumpadDecimal;
        case SDL_SCANCODE_KP_DIVIDE: return kKeyNumpadDivide;
        case SDL_SCANCODE_NUMLOCKCLEAR: return kKeyNumLock;
        case SDL_SCANCODE_SCROLLLOCK: return kKeyScrollLock;
        // Left and right modifiers stay distinct here; GenericVirtualKey folds them together.
        case SDL_SCANCODE_LSHIFT: return kKeyLeftShift;
        case SDL_SCANCODE_RSHIFT: return kKeyRightShift;
        case SDL_SCANCODE_LCTRL: return kKeyLeftControl;
        case SDL_SCANCODE_RCTRL: return kKeyRightControl;
        case SDL_SCANCODE_LALT: return kKeyLeftAlt;
        case SDL_SCANCODE_RALT: return kKeyRightAlt;
        case SDL_SCANCODE_SEMICOLON: return kKeySemicolon;
        case SDL_SCANCODE_EQUALS: return kKeyEquals;
        case SDL_SCANCODE_COMMA: return kKeyComma;
        case SDL_SCANCODE_MINUS: return kKeyMinus;
        case SDL_SCANCODE_PERIOD: return kKeyPeriod;
        case SDL_SCANCODE_SLASH: return kKeySlash;
        case SDL_SCANCODE_GRAVE: return kKeyGrave;
        case SDL_SCANCODE_LEFTBRACKET: return kKeyLeftBracket;
        case SDL_SCANCODE_BACKSLASH: return kKeyBackslash;
        case SDL_SCANCODE_NONUSHASH: return kKeyBackslash;  // ISO keyboards report the backslash key here
        case SDL_SCANCODE_RIGHTBRACKET: return kKeyRightBracket;
        case SDL_SCANCODE_APOSTROPHE: return kKeyApostrophe;
        // The extra ISO key beside left Shift gets its own number, unlike the non-US hash key
        // above, which shares backslash.
        case SDL_SCANCODE_NONUSBACKSLASH: return kKeyIsoBackslash;
        default: return 0;
    }
}

// Folds the side-specific Shift, Control and Alt numbers into the side-free ones. Every other
// value, including the side-free numbers themselves, returns 0, meaning the key has no generic
// form.
int GenericVirtualKey(int vk) {
    switch (vk) {
        case kKeyLeftShift: case kKeyRightShift: return kKeyShift;
        case kKeyLeftControl: case kKeyRightControl: return kKeyControl;
        case kKeyLeftAlt: case kKeyRightAlt: return kKeyAlt;
        default: return 0;
    }
}

}  // namespace plat

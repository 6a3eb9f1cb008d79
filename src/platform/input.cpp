// The polled input operations. Each first lets the current host move pending window events into
// plat::Input(), then answers from it; numbers outside the tables answer 0.
#include "platform/draw_internal.h"
#include "platform/host.h"
#include "platform/input_internal.h"
#include "platform/sdl/keymap.h"
#include "platform/platform.h"

namespace {

plat::InputState& Pumped() {
    plat::CurrentHost().PumpEvents();
    return plat::Input();
}

bool ValidKey(int key) { return key >= 1 && key <= 255; }
bool ValidButton(int button) { return button == 1 || button == 2; }

plat::JoystickReading Reading(int port) {
    Pumped();
    return plat::CurrentHost().Joystick(port);  // outside the count: nothing, centred
}

}  // namespace

namespace plat {

// A press counts one hit only when the key was up and the event is no auto-repeat. When the key
// has a generic twin (Shift, Control, Alt), the twin is held while either side is, and it gains a
// hit only when it goes from up to held.
void ApplyKey(int vk, bool down, bool repeat) {
    if (!ValidKey(vk)) return;
    InputState& in = Input();
    if (down && !repeat && !in.keyDown[vk]) ++in.keyHits[vk];
    in.keyDown[vk] = down;
    const int generic = GenericVirtualKey(vk);
    if (generic == 0) return;
    // For example, vk 163 gives (163 - 160) % 2 = 1, so left is 162; vk 162 gives 0 and stays 162,
    // and left + 1 is then the right-hand key.
    const int left = vk - (vk - kKeyLeftShift) % 2;  // each right modifier follows its left one
    const bool either = in.keyDown[left] || in.keyDown[left + 1];
    if (either && !in.keyDown[generic]) ++in.keyHits[generic];
    in.keyDown[generic] = either;
}

// Like keys, a hit is counted only on the change from up to down; buttons other than 1 and 2 are
// ignored.
void ApplyMouseButton(int button, bool down) {
    if (!ValidButton(button)) return;
    InputState& in = Input();
    if (down && !in.mouseDown[button]) ++in.mouseHits[button];
    in.mouseDown[button] = down;
}

}  // namespace plat

// Reading the hits also resets them, so each call answers the presses since the one before.
int KeyHits(int key) {
    plat::InputState& in = Pumped();
    if (!ValidKey(key)) return 0;
    const int hits = in.keyHits[key];
    in.keyHits[key] = 0;
    return hits;
}

bool KeyIsDown(int key) {
    plat::InputState& in = Pumped();
    return ValidKey(key) && in.keyDown[key];
}

void plat::QueueTypedChar(int latin1) {
    std::deque<int>& typed = Input().typed;
    // Once the queue holds kTypedQueueLimit characters, new ones are dropped and those already
    // queued are kept.
    if (typed.size() < kTypedQueueLimit) typed.push_back(latin1);
}

int NextTypedChar() {
    plat::InputState& in = Pumped();
    if (in.typed.empty()) return 0;
    const int c = in.typed.front();
    in.typed.pop_front();
    return c;
}

// Only hits and typed characters are forgotten; held keys, mouse state and the close request stay
// as they are.
void FlushKeyboard() {
    plat::InputState& in = Pumped();
    for (int& h : in.keyHits) h = 0;
    in.typed.clear();
}

int MouseX() { return Pumped().mouseX; }
int MouseY() { return Pumped().mouseY; }

// The whole pair is mapped from display to virtual units, and only x is returned; VirtualMouseY
// does the same for y.
float VirtualMouseX() {
    const plat::InputState& in = Pumped();
    float vx = 0, vy = 0;
    plat::DisplayToVirtual(static_cast<float>(in.mouseX), static_cast<float>(in.mouseY), vx, vy);
    return vx;
}

float VirtualMouseY() {
    const plat::InputState& in = Pumped();
    float vx = 0, vy = 0;
    plat::DisplayToVirtual(static_cast<float>(in.mouseX), static_cast<float>(in.mouseY), vx, vy);
    return vy;
}

int MouseHits(int button) {
    plat::InputState& in = Pumped();
    if (!ValidButton(button)) return 0;
    const int hits = in.mouseHits[button];
    in.mouseHits[button] = 0;
    return hits;
}

bool MouseIsDown(int button) {
    plat::InputState& in = Pumped();
    return ValidButton(button) && in.mouseDown[button];
}

void ShowPointer() { plat::CurrentHost().SetPointerVisible(true); }
void HidePointer() { plat::CurrentHost().SetPointerVisible(false); }

bool CloseRequested() { return Pumped().closeRequested; }

// Pumps first, so a close still queued from the same click is used up with the one already seen.
void ForgetCloseRequest() { Pumped().closeRequested = false; }

int JoystickCount() {
    Pumped();
    return plat::CurrentHost().JoystickCount();
}

uint32_t JoystickButtonMask(int port) { return Reading(port).buttonMask; }
std::string JoystickName(int port) { return Reading(port).name; }

bool JoystickButtonDown(int button, int port) {
    // Button numbers past 31 would shift the 32-bit word by its full width or more, so they answer
    // false.
    if (button < 0 || button > 31) return false;
    return (Reading(port).buttons >> button) & 1u;
}

float JoystickAxis(int port, int axis) {
    // Axis numbers outside kAxisX..kAxisHat answer 0, which keeps the index inside the reading's
    // seven axes.
    if (axis < kAxisX || axis > kAxisHat) return 0;
    return Reading(port).axis[axis];
}

/*
 * Holds the screen size and sleep setting in process-wide variables; SetSize checks each dimension
 * on its own, so (0, 600) changes only the height.
 */
#include "platform/core/screen.h"

namespace engine {
namespace {
int g_width = 1280;
int g_height = 720;
int g_sleep = kSystemSetting;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int width, int height) {
    if (width > 0) g_width = width;
    if (height > 0) g_height = height;
}
int Screen::sleepTimeout() { return g_sleep; }
void Screen::SetSleepTimeout(int value) { g_sleep = value; }

}  // namespace engine

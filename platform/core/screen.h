#pragma once
// Screen size and power settings; the window layer updates the size when one exists.
namespace engine {

enum SleepTimeout : int { kNeverSleep = -1, kSystemSetting = -2 };

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

}  // namespace engine

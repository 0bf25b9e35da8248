#pragma once

// Window numbers, which are also the numbers of the decode channels that
// render them. Every range test of a window number goes through here.
namespace tarn::wnd {
constexpr int kLiveCount = 256;           // 0 to 255: live windows of class 0, there from the start
constexpr int kPlaybackFirst = 256;       // 256 to 319: playback windows, bound by the host
constexpr int kPlaybackInitialCount = 64; // playback records numbered 0 to 63 exist from the start
constexpr int kLiveClass1First = 320;     // 320 to 383: live windows of class 1
constexpr int kLiveClass2First = 384;     // 384 to 447: live windows of class 2
constexpr int kSecondSubLoginEnd = 394;   // 384 to 393 stream on the second auxiliary login
constexpr int kDecodeChannelCount = 448;  // one decode channel per window number
constexpr int kTalkChannel = 490;
constexpr int kAlarmWindowCount = 9; // alarm windows 0 to 8, a table of their own
constexpr int kNormalPlaySpeed = 1024;

constexpr int kClassBlockMask = ~0x3f; // the classes are 64-number blocks

constexpr bool isDecodeChannel(int number) { return number >= 0 && number < kDecodeChannelCount; }

// The live-view window class of a window number: 1 for 320 to 383, 2 for
// 384 to 447, 0 otherwise.
constexpr int windowClass(int number)
{
    const int block = number & kClassBlockMask;
    return block == kLiveClass1First ? 1 : block == kLiveClass2First ? 2 : 0;
}

// The device login a live window streams on: 0 the main one, 1 the first
// auxiliary login (class 1, and class 2 from 394), 2 the second (384 to 393).
constexpr int subLogin(int number)
{
    const int cls = windowClass(number);
    if (cls == 2 && number < kSecondSubLoginEnd)
        return 2;
    return cls == 0 ? 0 : 1;
}

static_assert(windowClass(319) == 0 && windowClass(320) == 1 && windowClass(383) == 1);
static_assert(
    windowClass(384) == 2 && windowClass(447) == 2 && windowClass(448) == 0 && windowClass(-1) == 0);
static_assert(subLogin(319) == 0 && subLogin(320) == 1 && subLogin(383) == 1 && subLogin(384) == 2);
static_assert(subLogin(393) == 2 && subLogin(394) == 1 && subLogin(447) == 1 && subLogin(448) == 0);
} // namespace tarn::wnd

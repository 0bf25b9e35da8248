#pragma once

// Tours and saved view layouts: each holds up to 64 windows with the device
// channel shown in each.

#include <cstddef>
#include <cstdint>

inline constexpr int kTarnLayoutWindowCount = 64;
inline constexpr std::size_t kTarnLayoutPathSize = 260;
// The tour group that stands for every project of every group.
inline constexpr int kTarnEveryTourGroup = -1;

// One window of a tour project or view layout.
struct tagTarn_WindowSlot {
    std::uint8_t isValid; // the window shows a channel
    std::int64_t DeviceID;
    std::int32_t Channel;
    std::int32_t Stream; // stream type
};

static_assert(sizeof(tagTarn_WindowSlot) == 24);

// A tour project: one layout that a tour shows for StayTime seconds.
struct tagTarn_ProjectInfo {
    std::int32_t TourIndex; // assigned by the store on append
    std::int32_t GroupID;   // tour group
    char Name[64];
    char Path[kTarnLayoutPathSize];
    std::int32_t StayTime;
    tagTarn_WindowSlot Windows[kTarnLayoutWindowCount];
    std::int32_t WindowMode;
};

static_assert(sizeof(tagTarn_ProjectInfo) == 1880);
static_assert(offsetof(tagTarn_ProjectInfo, Name) == 8);
static_assert(offsetof(tagTarn_ProjectInfo, Path) == 72);
static_assert(offsetof(tagTarn_ProjectInfo, StayTime) == 332);
static_assert(offsetof(tagTarn_ProjectInfo, Windows) == 336);
static_assert(offsetof(tagTarn_ProjectInfo, WindowMode) == 1872);

struct Tarn_TourGroupInfo {
    std::int64_t ID;
    char Name[64];
};

static_assert(sizeof(Tarn_TourGroupInfo) == 72);

// A saved view layout.
struct tagTarn_ViewProjectInfo {
    std::int32_t ProjectID; // assigned by the store on append
    char Name[64];
    char Path[kTarnLayoutPathSize];
    std::uint8_t reserved0[4];
    std::int32_t WindowMode;
    tagTarn_WindowSlot Windows[kTarnLayoutWindowCount];
};

static_assert(sizeof(tagTarn_ViewProjectInfo) == 1872);
static_assert(offsetof(tagTarn_ViewProjectInfo, Name) == 4);
static_assert(offsetof(tagTarn_ViewProjectInfo, Path) == 68);
static_assert(offsetof(tagTarn_ViewProjectInfo, WindowMode) == 332);
static_assert(offsetof(tagTarn_ViewProjectInfo, Windows) == 336);

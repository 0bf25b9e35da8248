#pragma once

#include "Global/Singleton.h"
#include "Global/WindowNumbers.h"
#include "decode/DecodeVendor.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class CDecodeChannel;

// The table of decode channels, one per play-window number (0 to 447), and
// the talk channel on port 490. A window's channel is made on its first
// GetDecodeChannel and lives until the manager is released, so a pointer
// handed out stays valid while the library runs.
class CDecodeManager {
public:
    static constexpr int kMaxChannels = tarn::wnd::kDecodeChannelCount;
    static constexpr int kTalkPort = tarn::wnd::kTalkChannel;
    static constexpr int kFreePortFlags = 64;

    // The process-wide manager, made on first use.
    static CDecodeManager* Instance();
    // Deletes every channel, the talk channel included, and the manager.
    // Nothing may use a channel any more.
    static void UnInstance();

    CDecodeManager();
    ~CDecodeManager();
    CDecodeManager(const CDecodeManager&) = delete;
    CDecodeManager& operator=(const CDecodeManager&) = delete;

    // Makes `count` window numbers usable and the talk channel; false above
    // 448 (nothing changes). Start-up calls it once with 448.
    bool CreateDecodeChannels(int count);
    // The channel of a window number below the count (made on first use), the
    // talk channel for 490 (null before CreateDecodeChannels), else null.
    CDecodeChannel* GetDecodeChannel(int port);
    // Deletes one window's channel; the caller makes sure nobody uses it.
    void DestroyDecodeChannel(int port);
    void DestroyAllDecodeChannels();
    void SetParentWndId(void* id) { m_parentWndId = id; }

    // The lowest free port of 0 to 63 into `port`: 0, or -1 when none is
    // free. The flag stays as it is.
    int GetFreeDecPort(int& port);
    // Marks port 0 to 63 free or taken: 0, or -1 for another number.
    int SetDecPort(int port, bool free);

    // Talk audio from the device: opens `port` on the player and plays its
    // sound (player-set vendors); false when the player refuses.
    bool OpenTalkPort(int port, int vendor);
    // Sound off everywhere, stops and closes `port`; true when all three worked.
    bool CloseTalkPort(int port, int vendor);
    // Feeds received talk audio to `port` (talk-input vendors).
    bool InputTalkData(int port, int vendor, unsigned char* data, unsigned long length);
    bool InputAudioData(int port, unsigned char* data, unsigned long length);
    // Starts the microphone capture (CAudioCollection) into `callback`: 1,
    // or 0 when a capture runs already or there is no microphone.
    int OpenAudioRecord(void (*callback)(unsigned char*, unsigned long, void*), long bitsPerSample,
        long samplesPerSecond, long length, long reserved, void* user, tagTarn_DeviceVendor vendor);
    // For the maker's vendors: stops the capture OpenAudioRecord started
    // (none other, a talk's capture included); true. False for other vendors.
    bool CloseAudioRecord(tagTarn_DeviceVendor vendor);

    // Swaps the channels of two windows that both have one, restarting both
    // previews: 1, or -1 when either has none.
    int ChangedDecodePort(int a, int b);
    // Rewrites a recorded stream file as AVI; blocks until the target is done.
    bool ChangedRecordFormatFromH264ToAVI(
        char* source, char* target, int, void (*progress)(unsigned long, unsigned long, void*), void* user);
    // 1 when the file's first video key frame is H.265, 0 otherwise or for
    // a file without one, -1 when it cannot be read.
    int GetRecordFormat(const char* path);

    // The player's need-password callback: queues notification 14 (nParam1
    // nParam1 the port, lDeviceID the code) at most once per port and code
    // within 10 seconds.
    static void NeedPasswordCallback(long port, long code, void* user);
    void OnNeedPasswordCallback(long port, long code);

private:
    struct PasswordPrompt {
        std::int32_t lastCode = 0;
        std::int64_t lastSecond = 0;
    };

    static bool validWindow(int port) { return tarn::wnd::isDecodeChannel(port); }

    std::mutex m_tableMutex;
    std::array<std::unique_ptr<CDecodeChannel>, kMaxChannels> m_channels;
    std::unique_ptr<CDecodeChannel> m_talkChannel;
    std::atomic<int> m_channelCount{0};
    std::atomic<void*> m_parentWndId{nullptr};
    std::atomic<bool> m_capturing{false}; // OpenAudioRecord started the capture

    std::mutex m_portMutex;
    std::array<bool, kFreePortFlags> m_freePorts;

    std::mutex m_promptMutex;
    std::array<PasswordPrompt, kMaxChannels> m_prompts{};
};

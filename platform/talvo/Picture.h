#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct AVFrame;
struct SwsContext;

namespace talvo {

// Planar YUV 4:2:0, tightly packed: Y rows of `width` bytes, then U and V
// rows of (width + 1) / 2 bytes. The buffer is kept from picture to picture
// and grows only when the size does.
struct Picture {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;
    std::int64_t stampMs = 0;

    static std::size_t chromaWidth(int w) { return static_cast<std::size_t>(w + 1) / 2; }
    static std::size_t chromaHeight(int h) { return static_cast<std::size_t>(h + 1) / 2; }
    std::size_t lumaSize() const
    {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    std::size_t chromaSize() const { return chromaWidth(width) * chromaHeight(height); }
    std::size_t size() const { return lumaSize() + 2 * chromaSize(); }
    bool valid() const { return width > 0 && height > 0; }

    std::uint8_t* y() { return bytes.data(); }
    std::uint8_t* u() { return bytes.data() + lumaSize(); }
    std::uint8_t* v() { return bytes.data() + lumaSize() + chromaSize(); }
    const std::uint8_t* y() const { return bytes.data(); }
    const std::uint8_t* u() const { return bytes.data() + lumaSize(); }
    const std::uint8_t* v() const { return bytes.data() + lumaSize() + chromaSize(); }
};

// Copies decoded pictures into a Picture: one pass for 4:2:0 (the usual
// case), a scaler for every other pixel format.
class PictureCopier {
public:
    PictureCopier() = default;
    ~PictureCopier();
    PictureCopier(const PictureCopier&) = delete;
    PictureCopier& operator=(const PictureCopier&) = delete;

    bool copy(const AVFrame& frame, Picture& out);

private:
    SwsContext* m_scaler = nullptr;
};

} // namespace talvo

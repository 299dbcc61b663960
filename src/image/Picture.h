// SPDX-License-Identifier: MIT
// CPicture: the one picture type of the system.
//
// The picture lives in one memory block laid out exactly like a BMP file
// without its 14-byte file header: the 40-byte information header, the
// palette (blue, green, red, reserved per entry) and the pixel rows, bottom
// row first, each row padded to 4 bytes. Pixel (x, y) counts x from the left
// and y from the bottom row. Only Crop takes its rows counted from the top.
//
// Operations never throw: they return a success flag and leave a text in the
// picture's last error where their description says so.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/ByteStream.h"
#include "image/DrawDevice.h"
#include "image/PictureModes.h"
#include "image/PictureTypes.h"

class CPicture {
public:
    static constexpr int kLastErrorSize = 256;

    // The facts kept around the pixel block. Copy, CopyInfo and a move
    // carry them as one.
    struct Info {
        uint32_t type = 0;
        char lastError[kLastErrorSize] = {};
        int32_t transparentIndex = -1;
        PixelColor transparentColor;
        uint8_t jpegQuality = 90;
        int32_t frame = 0;
        int32_t numFrames = 0;
        int32_t xDpi = 96;
        int32_t yDpi = 96;
        bool alphaPalette = false;
        // The EXIF orientation recorded in the file the picture was read
        // from (1 to 8; 1: stored upright, or nothing recorded).
        uint8_t exifOrientation = 1;
        // The file's colours came through an embedded profile and are now
        // sRGB; a picture written from them says so. Pictures from files
        // without a profile stay untagged, so their files keep their bytes.
        bool srgbTagged = false;
        PixelColor nearestColor;  // one-entry cache of NearestIndex
        uint8_t nearestIndex = 0;
        bool nearestValid = false;
    };

    // ---- lifecycle -------------------------------------------------------
    explicit CPicture(uint32_t type = 0);
    CPicture(const char* path, uint32_t type);
    ~CPicture();
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;
    // Takes the source's pixels, alpha and facts; the source is left empty
    // (type 0, no pixels).
    CPicture(CPicture&& source) noexcept;
    CPicture& operator=(CPicture&& source) noexcept;

    uint8_t* Create(int64_t width, int64_t height, int64_t bpp, uint32_t type = 0);
    void Destroy();
    void Copy(const CPicture& source, bool copyPixels = true, bool copyAlpha = true);
    void CopyInfo(const CPicture& source);
    bool IsValid() const { return m_block != nullptr; }

    // ---- accessors -------------------------------------------------------
    uint32_t GetWidth() const { return static_cast<uint32_t>(m_head.width); }
    uint32_t GetHeight() const { return static_cast<uint32_t>(m_head.height); }
    uint32_t GetBpp() const { return m_head.bitCount; }
    uint32_t GetType() const { return m_info.type; }
    void SetType(uint32_t type) { m_info.type = type; }
    uint32_t GetStride() const { return m_stride; }
    uint32_t GetNumColors() const { return m_head.colorsUsed; }
    uint8_t* GetRow(uint32_t y);
    const uint8_t* GetRow(uint32_t y) const;
    bool IsInside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < m_head.width && y < m_head.height; }
    const char* LastError() const { return m_info.lastError; }
    void SetLastError(const char* message);
    uint8_t GetJpegQuality() const { return m_info.jpegQuality; }
    void SetJpegQuality(uint8_t q) { m_info.jpegQuality = q; }
    int32_t GetXDpi() const { return m_info.xDpi; }
    int32_t GetYDpi() const { return m_info.yDpi; }
    void SetXDpi(int32_t dpi);
    void SetYDpi(int32_t dpi);
    int32_t GetFrame() const { return m_info.frame; }
    void SetFrame(int32_t frame) { m_info.frame = frame; }
    int32_t GetNumFrames() const { return m_info.numFrames; }
    void SetNumFrames(int32_t n) { m_info.numFrames = n; }
    bool AlphaPaletteEnabled() const { return m_info.alphaPalette; }
    void SetAlphaPaletteEnabled(bool on) { m_info.alphaPalette = on; }
    int GetExifOrientation() const { return m_info.exifOrientation; }
    void SetExifOrientation(int orientation) {
        m_info.exifOrientation = static_cast<uint8_t>(orientation >= 1 && orientation <= 8 ? orientation : 1);
    }
    bool IsSrgbTagged() const { return m_info.srgbTagged; }
    void SetSrgbTagged(bool tagged) { m_info.srgbTagged = tagged; }
    const Info& GetInfo() const { return m_info; }
    const DibHeader& GetHeader() const { return m_head; }
    // The whole block (header, palette, rows) and its size in bytes.
    const uint8_t* GetBlock() const { return m_block; }
    size_t GetBlockSize() const;
    // Writes the working header into the block (done before a BMP is written).
    void SyncHeader();

    // ---- palette ---------------------------------------------------------
    PixelColor* GetPalette();
    const PixelColor* GetPalette() const;
    PixelColor GetPaletteColor(uint32_t i) const;
    void SetPaletteColor(uint32_t i, PixelColor c);
    void SetPalette(const PixelColor* entries, uint32_t n);
    void SetGrayPalette();
    bool IsGrayScale() const;
    uint8_t NearestIndex(PixelColor c);

    // ---- pixels ----------------------------------------------------------
    uint8_t GetPixelIndex(int64_t x, int64_t y) const;
    void SetPixelIndex(int64_t x, int64_t y, uint8_t i);
    PixelColor GetPixelColor(int64_t x, int64_t y, bool withAlpha = true) const;
    void SetPixelColor(int64_t x, int64_t y, PixelColor c, bool setAlpha = false);
    // colorref is 0x00BBGGRR, red in the low byte.
    void SetPixelColor(int64_t x, int64_t y, uint32_t colorref);
    void Clear(uint8_t value);

    // ---- transparency and alpha -----------------------------------------
    int32_t TransparentIndex() const { return m_info.transparentIndex; }
    void SetTransparentIndex(int32_t i) { m_info.transparentIndex = i; }
    PixelColor TransparentColor() const;
    void SetTransparentColor(PixelColor c);
    bool IsTransparent(int64_t x, int64_t y) const;
    bool HasAlpha() const { return m_alpha != nullptr; }
    void AlphaCreate();
    void AlphaDelete();
    uint8_t AlphaGet(int64_t x, int64_t y) const;
    void AlphaSet(int64_t x, int64_t y, uint8_t a);
    void AlphaCopy(const CPicture& source);
    void AlphaFlip();
    void AlphaMirror();
    uint8_t* AlphaData() { return m_alpha; }
    const uint8_t* AlphaData() const { return m_alpha; }

    // ---- drawing ---------------------------------------------------------
    // Always nearest pixel: the frame shows the exported pixels as blocks.
    bool Draw(DrawDevice* device, int32_t x, int32_t y, int32_t cx = -1, int32_t cy = -1) const;
    bool Draw(DrawDevice* device, const Rect& rect) const;

    // ---- files -----------------------------------------------------------
    bool Load(const char* path, uint32_t type);
    // Load from an opened stream: the reader its first bytes name; failing
    // a name, the reader of `type`, then every reader in turn. A stream of
    // unknown size (a pipe) goes by its content alone.
    bool LoadFrom(CByteStream& stream, uint32_t type);
    bool Save(const char* path, uint32_t type);
    bool Decode(CByteStream& stream, uint32_t type);
    bool Encode(CByteStream& stream, uint32_t type);

    // ---- crop and resample ----------------------------------------------
    bool Crop(int32_t left, int32_t top, int32_t right, int32_t bottom, CPicture* destination = nullptr);
    bool Resample(int32_t newWidth, int32_t newHeight, ResampleMode mode = ResampleMode::kNearest,
                  CPicture* destination = nullptr);

    // ---- compositing -----------------------------------------------------
    void Mix(const CPicture& source, MixMode mode, int32_t offsetX, int32_t offsetY, bool mixAlpha);

    // ---- filter, noise, negative ----------------------------------------
    bool Filter(const int32_t* kernel, int32_t size, int32_t divisor, int32_t offset);
    bool Noise(int32_t level);
    bool Negative();

    // ---- colour ----------------------------------------------------------
    bool GrayScale();
    void HuePalette(float correction);
    bool Light(int32_t brightness, int32_t contrast);
    bool Lut(const uint8_t* table);
    static PixelColor HslToRgb(float hue, float saturation, float lightness);
    static float HueToRgb(float m1, float m2, float hue);

    // ---- circle transforms ----------------------------------------------
    bool CircleTransform(CircleKind type, int32_t rmax, float koeff);

    // ---- flip, mirror, rotate -------------------------------------------
    bool Flip();
    bool Mirror();
    bool RotateLeft(CPicture* destination = nullptr);
    bool RotateRight(CPicture* destination = nullptr);

private:
    void ResetFields(uint32_t type);
    void InvalidateNearest() { m_info.nearestValid = false; }

    uint8_t* m_block = nullptr;  // header + palette + rows
    uint8_t* m_alpha = nullptr;  // width * height bytes, rows bottom first
    DibHeader m_head;            // working copy of the block's header
    uint32_t m_stride = 0;
    Info m_info;
};

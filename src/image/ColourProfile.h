// SPDX-License-Identifier: MIT
// Colours as a photo viewer shows them: a picture whose file embeds a colour
// profile (a phone's Display P3, a camera's Adobe RGB) is converted to sRGB
// when it is read, with the perceptual intent, so that the editor, the strip
// and the wallpaper all work in the one space every screen assumes. A
// picture without a profile is taken as sRGB and keeps its bytes.
//
// Readers call these once they have the pixels. Only colour pictures are
// converted (24 bits, or a palette of colours); grey and four-component
// files keep their own handling, and a profile that cannot be read, or that
// describes a space other than RGB, leaves the pixels as they are: a broken
// profile costs the photo its exact colours, never the photo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CPicture;

// The largest embedded profile that is read: real ones are a few kilobytes,
// a printer's with large tables a few megabytes. A larger one is ignored as
// a broken one is (the pixels are kept as sRGB): reading it would cost
// several times its size for nothing a photo needs.
constexpr size_t kMaxProfileBytes = size_t{8} << 20;

enum class ProfileResult {
    kNoProfile,   // nothing usable was embedded: the pixels are kept as sRGB
    kAlreadySrgb, // the profile describes sRGB: the pixels are kept
    kConverted,   // the pixels were converted to sRGB
};

// The space a video-style description (primaries, transfer) names, as HEIF
// and AVIF files give it in place of an ICC profile.
struct CodedColourSpace {
    // CIE xy of red, green, blue and the white point.
    double redX = 0.64, redY = 0.33, greenX = 0.30, greenY = 0.60, blueX = 0.15, blueY = 0.06;
    double whiteX = 0.3127, whiteY = 0.3290;
    // The code points of ITU-T H.273: 1 BT.709, 2 unspecified, 13 sRGB ...
    int primaries = 2;
    int transfer = 2;
};

// A conversion to sRGB prepared once, for a reader that converts rows as it
// decodes them, or for a whole picture.
class ColourConversion {
public:
    // From an ICC profile (the bytes a file embeds).
    ColourConversion(const uint8_t* icc, size_t size);
    // From a coded description. A space with sRGB's primaries (BT.709, or
    // unspecified) and a transfer close to sRGB's is taken as sRGB: nothing
    // to do, nothing tagged.
    explicit ColourConversion(const CodedColourSpace& space);
    ~ColourConversion();
    ColourConversion(const ColourConversion&) = delete;
    ColourConversion& operator=(const ColourConversion&) = delete;

    // What Apply does to a colour picture.
    ProfileResult Result() const { return m_result; }

    // Converts 24-bit rows (blue, green, red) in place; nothing unless
    // Result() is kConverted. Safe from several threads at once.
    void ConvertRow(uint8_t* row, uint32_t width) const;

    // Converts a colour picture (24 bits, in bands over the cores, or its
    // palette) and tags it sRGB; anything but kNoProfile tags it.
    ProfileResult Apply(CPicture& picture) const;

private:
    struct Engine;
    void Prepare(void* profile);

    ProfileResult m_result = ProfileResult::kNoProfile;
    std::unique_ptr<Engine> m_engine;
};

// ColourConversion(icc, size).Apply(picture).
ProfileResult ConvertFromProfile(CPicture& picture, const uint8_t* icc, size_t size);

// ColourConversion(space).Apply(picture).
ProfileResult ConvertFromCodedSpace(CPicture& picture, const CodedColourSpace& space);

// The ICC profile a writer embeds in a file of an sRGB-tagged picture: the
// same bytes every time.
const std::vector<uint8_t>& SrgbProfileBytes();

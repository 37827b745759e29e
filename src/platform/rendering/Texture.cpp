/*
 * Reads an image's width and height from the header of a PNG file into a texture, without decoding
 * any pixels.
 */
#include "platform/rendering/Texture.h"

#include <cstdint>
#include <cstring>

#include "platform/content/ContentReader.h"

namespace quillon::platform {
namespace {

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // The cast stops bytes of 0x80 and above from being sign-extended over the other bits. Bytes
    // 00 00 01 2C give 300.
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

bool Texture::ReadPng(Asset& asset, const std::string& bytes, ContentReader& reader) {
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return reader.Fail("not a PNG image (the file's header is wrong)");
    }
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    // Tested while still unsigned, so the casts to int below cannot overflow; 65536 itself is
    // allowed.
    if (width == 0 || height == 0 || width > 1u << 16 || height > 1u << 16) {
        return reader.Fail("a PNG image of " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels is not a size a texture can have");
    }
    // The asset passed in must really be a Texture, as the cast does not check it.
    auto& texture = static_cast<Texture&>(asset);
    texture.width_ = static_cast<int>(width);
    texture.height_ = static_cast<int>(height);
    return true;
}

}  // namespace quillon::platform

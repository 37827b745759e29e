#pragma once

#include <memory>
#include <string>

#include "platform/content/Asset.h"

namespace quillon::platform {

class ContentReader;

// An image by asset name and size; the desktop front end loads and draws it. Content keeps
// textures as PNG files in assets/Textures/ ("Textures/bomb" is Textures/bomb.png); the size is
// read from the file's header.
class Texture : public Asset {
    QUILLON_ASSET(Texture)

public:
    static constexpr std::string_view CONTENT_FOLDER = "Textures";

    Texture() = default;
    Texture(std::string name, int width, int height) : width_(width), height_(height) { SetName(std::move(name)); }

    // Reads the size of a PNG file's image (the loader of .png files in content).
    static bool ReadPng(Asset& texture, const std::string& bytes, ContentReader& reader);
    int Width() const { return width_; }
    int Height() const { return height_; }
    virtual bool IsRenderTarget() const { return false; }

protected:
    int width_ = 0;
    int height_ = 0;
};

// A texture a camera draws into (shown by a raw image in the UI).
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24) : Texture("RenderTexture", width, height), depth_(depth) {}
    int Depth() const { return depth_; }
    bool IsRenderTarget() const override { return true; }
    // The size can change until the texture is created.
    void SetSize(int width, int height) {
        if (created_) return;
        width_ = width;
        height_ = height;
    }
    bool Create() {
        created_ = width_ > 0 && height_ > 0;
        return created_;
    }
    void Release() { created_ = false; }
    bool IsCreated() const { return created_; }

private:
    int depth_;
    bool created_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace quillon::platform

#pragma once

#include <memory>
#include <string>

namespace quillon::platform {

// A picture the UI can show: an image file of the content (by path) or a render target that a
// camera draws into. Headless it is only a name and a size; the front end loads or renders it.
class Texture {
public:
    Texture() = default;
    Texture(std::string path, int width, int height) : Path(std::move(path)), Width(width), Height(height) {}
    virtual ~Texture() = default;

    std::string Path;
    int Width = 0;
    int Height = 0;

    virtual bool IsRenderTarget() const { return false; }
};

// A texture a camera renders into (the camera's target texture).
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24)
        : Texture("", width, height), DepthBits(depthBits) {}
    int DepthBits = 24;
    bool IsRenderTarget() const override { return true; }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace quillon::platform

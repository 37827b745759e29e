#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Json.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Rect.h"

namespace quillon::platform {

class Engine;

// A named part of a texture: the picture an image, a button or a rich-text sprite tag shows.
struct Sprite {
    std::string Name;
    std::string TexturePath;
    platform::Rect Rect;             // in texture pixels
    Vector2 Pivot{0.5f, 0.5f};       // fraction of the rectangle
    Vector4 Border{0, 0, 0, 0};      // left, bottom, right, top, for sliced images
    float PixelsPerUnit = 100.0f;
};

using SpritePtr = std::shared_ptr<const Sprite>;

// A named set of sprites in content (a sprite sheet). Rich text refers to sets by name
// (<sprite="Resources" name="gold">) and to their sprites by name or by index.
class SpriteAtlas {
public:
    SpriteAtlas() = default;
    explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    // Adds a sprite; a second sprite of the same name replaces nothing and is refused (logged).
    bool Add(Sprite sprite);
    SpritePtr Find(std::string_view spriteName) const;
    SpritePtr At(int index) const;
    int IndexOf(std::string_view spriteName) const;
    int Count() const { return static_cast<int>(sprites_.size()); }

    // {"Name": "Resources", "Texture": "ui/resources.png",
    //  "Sprites": [{"Name": "gold", "Rect": [x, y, w, h], "Pivot": [0.5, 0.5]}, ...]}
    // (a sprite may name its own "Texture"). Null with the reason logged when the text is wrong.
    static std::shared_ptr<SpriteAtlas> FromJson(const JsonValue& json, std::string_view source);

private:
    std::string name_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

using SpriteAtlasPtr = std::shared_ptr<SpriteAtlas>;

// The sprite sets known to the world, by name. The first set added is the default one that a
// sprite tag without a set name uses, unless another is made the default.
class SpriteAtlasLibrary {
public:
    explicit SpriteAtlasLibrary(Engine& engine) { (void)engine; }
    SpriteAtlasLibrary() = default;

    // Replaces a set of the same name.
    void Add(SpriteAtlasPtr atlas);
    void Remove(std::string_view name);
    void Clear();
    SpriteAtlasPtr Find(std::string_view name) const;
    SpritePtr FindSprite(std::string_view atlasName, std::string_view spriteName) const;
    void SetDefault(std::string name) { default_ = std::move(name); }
    // The default set; null when there is none.
    SpriteAtlasPtr Default() const;

    // The library of the current engine; null when there is no engine.
    static SpriteAtlasLibrary* Current();
    // Counts changes, so that cached text layouts see new sets.
    int Version() const { return version_; }

private:
    int version_ = 0;
    std::vector<SpriteAtlasPtr> atlases_;
    std::string default_;
};

}  // namespace quillon::platform

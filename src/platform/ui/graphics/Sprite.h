#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/rendering/Texture.h"
#include "platform/storage/Json.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Rect.h"

namespace quillon::platform {

class Engine;
template <class T>
class Reflection;

// A named part of a texture: the picture an image, a button or a rich-text sprite tag shows.
// Content keeps sprites in assets/Sprites/: {"type": "Sprite", "Texture": "resources",
// "Rect": [0, 0, 32, 32], "Pivot": [0.5, 0.5]} (the texture is a PNG in assets/Textures/).
struct Sprite : public Asset {
    QUILLON_ASSET(Sprite)

public:
    static constexpr std::string_view CONTENT_FOLDER = "Sprites";
    static void Reflect(Reflection<Sprite>& r);

    Sprite() = default;
    Sprite(std::string name, std::string texturePath, platform::Rect rect) : TexturePath(std::move(texturePath)), Rect(rect) {
        SetName(std::move(name));
    }

    TexturePtr Image;         // from content; TexturePath is then its path
    std::string TexturePath;
    platform::Rect Rect;             // in texture pixels
    Vector2 Pivot{0.5f, 0.5f};       // fraction of the rectangle
    Vector4 Border{0, 0, 0, 0};      // left, bottom, right, top, for sliced images
    float PixelsPerUnit = 100.0f;

    void OnEnable() override;
};

using SpritePtr = std::shared_ptr<const Sprite>;

// A named set of sprites (a sprite sheet). Rich text refers to sets by name
// (<sprite="Resources" name="gold">) and to their sprites by name or by index. Content keeps
// sets in assets/SpriteSets/ and lists their sprites by name: {"type": "SpriteAtlas",
// "Sprites": ["gold", "orb"]}; a set a label names is found there unless code added one.
class SpriteAtlas : public Asset {
    QUILLON_ASSET(SpriteAtlas)

public:
    static constexpr std::string_view CONTENT_FOLDER = "SpriteSets";
    static void Reflect(Reflection<SpriteAtlas>& r);

    SpriteAtlas() = default;
    explicit SpriteAtlas(std::string name) { SetName(std::move(name)); }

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
    // A set added here, else the content set of that name (null when neither exists).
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

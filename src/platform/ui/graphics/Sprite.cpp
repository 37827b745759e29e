/*
 * Finds sprites by name or index inside a set, finds sets in a library, and builds sets from JSON.
 * A sprite that is not found gives null, which callers must expect. The library searches the sets
 * added to it before it turns to content, and counts its changes in a version that cached text
 * layouts compare. Its order matters, because the first set serves as the default until one is
 * named.
 */
#include "platform/ui/graphics/Sprite.h"

#include <fmt/format.h>

#include "platform/content/Reflection.h"
#include "platform/content/Resources.h"
#include "platform/loop/Engine.h"
#include "platform/log/Log.h"

namespace quillon::platform {

void Sprite::Reflect(Reflection<Sprite>& r) {
    r.Field("Texture", &Sprite::Image)
        .Field("Rect", &Sprite::Rect)
        .Field("Pivot", &Sprite::Pivot)
        .Field("Border", &Sprite::Border)
        .Field("PixelsPerUnit", &Sprite::PixelsPerUnit);
}

// An assigned image decides the path; without one, a path set by hand is kept.
void Sprite::OnEnable() {
    if (Image) TexturePath = Image->Path();
}

void SpriteAtlas::Reflect(Reflection<SpriteAtlas>& r) { r.Field("Sprites", &SpriteAtlas::sprites_); }

// Refusing a repeated name keeps every sprite added here reachable by name, since Find and IndexOf
// stop at the first match.
bool SpriteAtlas::Add(Sprite sprite) {
    if (Find(sprite.Name())) {
        Log::Error(fmt::format("Sprite set '{}': a second sprite named '{}' was refused", Name(), sprite.Name()));
        return false;
    }
    sprites_.push_back(std::make_shared<Sprite>(std::move(sprite)));
    return true;
}

SpritePtr SpriteAtlas::Find(std::string_view spriteName) const {
    for (auto& s : sprites_) {
        if (s->Name() == spriteName) return s;
    }
    return nullptr;
}

// Any index out of range gives null, including the -1 that IndexOf returns for an unknown name.
SpritePtr SpriteAtlas::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return sprites_[static_cast<std::size_t>(index)];
}

int SpriteAtlas::IndexOf(std::string_view spriteName) const {
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        if (sprites_[i]->Name() == spriteName) return static_cast<int>(i);
    }
    return -1;
}

namespace {
// Needs exactly count numbers. On failure out may be partly overwritten, so the caller must drop
// it.
bool ReadFloats(const JsonValue& v, float* out, std::size_t count) {
    if (!v.is_array() || v.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}
}  // namespace

// Gives a whole set or none: the first wrong entry logs its position and discards the sprites read
// so far. Leaving out "Sprites" is allowed and gives an empty set.
std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(const JsonValue& json, std::string_view source) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<SpriteAtlas> {
        Log::Error(fmt::format("Sprite set {}: {}", source, why));
        return nullptr;
    };
    if (!json.is_object()) return fail("the text is not a JSON object");
    if (!json.contains("Name") || !json["Name"].is_string()) return fail("'Name' is missing or not text");
    std::string texture;
    if (json.contains("Texture")) {
        if (!json["Texture"].is_string()) return fail("'Texture' is not text");
        texture = json["Texture"].get<std::string>();
    }
    auto atlas = std::make_shared<SpriteAtlas>(json["Name"].get<std::string>());
    if (!json.contains("Sprites")) return atlas;
    const JsonValue& sprites = json["Sprites"];
    if (!sprites.is_array()) return fail("'Sprites' is not an array");
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const JsonValue& s = sprites[i];
        const std::string where = fmt::format("Sprites[{}]", i);
        if (!s.is_object() || !s.contains("Name") || !s["Name"].is_string()) return fail(where + ": 'Name' is missing");
        Sprite sprite;
        sprite.SetName(s["Name"].get<std::string>());
        // The set's texture is the default, replaced just below when the sprite names its own.
        sprite.TexturePath = texture;
        if (s.contains("Texture")) {
            if (!s["Texture"].is_string()) return fail(where + ": 'Texture' is not text");
            sprite.TexturePath = s["Texture"].get<std::string>();
        }
        // The preset values stand when the key is absent: an empty rectangle here, and the centre
        // for the pivot below.
        float r[4] = {0, 0, 0, 0};
        if (s.contains("Rect") && !ReadFloats(s["Rect"], r, 4)) return fail(where + ": 'Rect' must be [x, y, w, h]");
        sprite.Rect = Rect(r[0], r[1], r[2], r[3]);
        float p[2] = {0.5f, 0.5f};
        if (s.contains("Pivot") && !ReadFloats(s["Pivot"], p, 2)) return fail(where + ": 'Pivot' must be [x, y]");
        sprite.Pivot = Vector2(p[0], p[1]);
        float b[4] = {0, 0, 0, 0};
        if (s.contains("Border") && !ReadFloats(s["Border"], b, 4)) return fail(where + ": 'Border' must be 4 numbers");
        sprite.Border = Vector4(b[0], b[1], b[2], b[3]);
        if (!atlas->Add(std::move(sprite))) return fail(where + ": duplicate name");
    }
    return atlas;
}

// A set of the same name is replaced in its slot, so the order, and with it the fallback default,
// does not change. Null is ignored and does not raise the version.
void SpriteAtlasLibrary::Add(SpriteAtlasPtr atlas) {
    if (!atlas) return;
    ++version_;
    for (auto& a : atlases_) {
        if (a->Name() == atlas->Name()) {
            a = std::move(atlas);
            return;
        }
    }
    atlases_.push_back(std::move(atlas));
}

// The version rises even when nothing matches, which costs at most a new parse. A default set by
// name is not reset, so Default keeps looking for that name.
void SpriteAtlasLibrary::Remove(std::string_view name) {
    ++version_;
    std::erase_if(atlases_, [&](const SpriteAtlasPtr& a) { return a->Name() == name; });
}

void SpriteAtlasLibrary::Clear() {
    ++version_;
    atlases_.clear();
    default_.clear();
}

// An added set hides a content set of the same name. A set loaded from content is not put into
// atlases_, so it neither raises the version nor becomes the first set that Default returns.
SpriteAtlasPtr SpriteAtlasLibrary::Find(std::string_view name) const {
    for (auto& a : atlases_) {
        if (a->Name() == name) return a;
    }
    if (name.empty() || !Resources::Exists(std::string(SpriteAtlas::CONTENT_FOLDER) + "/" + std::string(name))) {
        return nullptr;
    }
    return Resources::LoadShared<SpriteAtlas>(std::string(SpriteAtlas::CONTENT_FOLDER) + "/" + std::string(name));
}

SpritePtr SpriteAtlasLibrary::FindSprite(std::string_view atlasName, std::string_view spriteName) const {
    auto atlas = Find(atlasName);
    return atlas ? atlas->Find(spriteName) : nullptr;
}

// A named default that cannot be found gives null, not the first set.
SpriteAtlasPtr SpriteAtlasLibrary::Default() const {
    if (!default_.empty()) return Find(default_);
    return atlases_.empty() ? nullptr : atlases_.front();
}

SpriteAtlasLibrary* SpriteAtlasLibrary::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Service<SpriteAtlasLibrary>() : nullptr;
}

}  // namespace quillon::platform

/*
 * Stores a material's named colours, floats, vectors and textures in one map per kind, plus a set
 * of enabled keywords. Getters return a neutral value for a missing name and do not add it, while
 * setters add or overwrite.
 */
#include "platform/rendering/Material.h"

#include "platform/content/Reflection.h"

namespace quillon::platform {

Material::Material(std::string shaderName) : shader_(std::move(shaderName)) {
    SetName("New Material");
    colors_["_Color"] = Color::WHITE;
}

// The shader goes in through the constructor because CopyPropertiesFromMaterial does not copy it.
// Textures stay shared with the source. An instance of an instance gets the suffix twice.
std::shared_ptr<Material> Material::Instance(const Material& source) {
    auto copy = std::make_shared<Material>(source.shader_);
    copy->CopyPropertiesFromMaterial(source);
    copy->SetName(source.Name() + " (Instance)");
    return copy;
}

// A missing colour reads as transparent black, the same as one set to that; HasProperty tells them
// apart.
Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color(0, 0, 0, 0) : it->second;
}
void Material::SetColor(std::string_view property, Color c) {
    // The maps compare with std::less<>, so a string_view can be looked up directly and a
    // std::string is built only for a new name.
    auto it = colors_.find(property);
    if (it == colors_.end()) {
        colors_.emplace(std::string(property), c);
    } else {
        it->second = c;
    }
}
float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}
void Material::SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end()) {
        floats_.emplace(std::string(property), value);
    } else {
        it->second = value;
    }
}
Vector4 Material::GetVector(std::string_view property) const {
    auto it = vectors_.find(property);
    return it == vectors_.end() ? Vector4(0.0f) : it->second;
}
void Material::SetVector(std::string_view property, Vector4 value) { vectors_[std::string(property)] = value; }
std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    textures_[std::string(property)] = std::move(texture);
}
// The same name may exist in several maps at once; one match is enough. Keywords do not count as
// properties.
bool Material::HasProperty(std::string_view property) const {
    return colors_.count(property) || floats_.count(property) || vectors_.count(property) || textures_.count(property);
}
void Material::EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
void Material::DisableKeyword(std::string_view keyword) {
    // Finds first and erases by iterator, so a keyword that is not enabled is left alone.
    if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
}
bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.find(keyword) != keywords_.end(); }

// Replaces the maps whole rather than merging: properties only this material had are gone
// afterwards. Shader and name stay.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    colors_ = other.colors_;
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    keywords_ = other.keywords_;
    GlobalIlluminationFlags = other.GlobalIlluminationFlags;
    RenderQueue = other.RenderQueue;
}

QUILLON_ENUM_NAMES(MaterialGlobalIlluminationFlags, None, RealtimeEmissive, BakedEmissive, EmissiveIsBlack)

void Material::Reflect(Reflection<Material>& r) {
    // Keywords are kept in a set, so they read back sorted and without duplicates, whatever order
    // they were set in.
    r.Property("Shader", &Material::ShaderName, &Material::SetShaderName)
        .Field("Colors", &Material::colors_)
        .Field("Floats", &Material::floats_)
        .Field("Vectors", &Material::vectors_)
        .Field("Textures", &Material::textures_)
        .Property("Keywords", &Material::Keywords, &Material::SetKeywords)
        .Field("GlobalIlluminationFlags", &Material::GlobalIlluminationFlags)
        .Field("RenderQueue", &Material::RenderQueue);
}

}  // namespace quillon::platform

#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/rendering/Texture.h"

namespace quillon::platform {

template <class T>
class Reflection;

enum class MaterialGlobalIlluminationFlags { None = 0, RealtimeEmissive = 1, BakedEmissive = 2, EmissiveIsBlack = 4 };

// How a surface looks: a shader name and named colour, float and texture properties. Materials
// are shared data (std::shared_ptr); a renderer's own copy is made on first access to its
// `Material()` (see Renderer). `Color()` is the "_Color" property. Content keeps materials in
// assets/Materials/ and fields name them: {"type": "Material", "Shader": "Standard",
// "Colors": {"_Color": "#FF0000"}, "Floats": {"_EmissionPower": 2}, "Keywords": ["_EMISSION"]}.
class Material : public Asset {
    QUILLON_ASSET(Material)

public:
    static constexpr std::string_view CONTENT_FOLDER = "Materials";
    static void Reflect(Reflection<Material>& r);

    explicit Material(std::string shaderName = "Standard");
    // A copy with its own properties, named "<name> (Instance)".
    static std::shared_ptr<Material> Instance(const Material& source);

    const std::string& ShaderName() const { return shader_; }
    void SetShaderName(std::string shader) { shader_ = std::move(shader); }

    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color c);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    Vector4 GetVector(std::string_view property) const;
    void SetVector(std::string_view property, Vector4 value);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    bool HasProperty(std::string_view property) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    std::vector<std::string> Keywords() const { return {keywords_.begin(), keywords_.end()}; }
    // Replaces every enabled keyword.
    void SetKeywords(const std::vector<std::string>& keywords) { keywords_ = {keywords.begin(), keywords.end()}; }
    MaterialGlobalIlluminationFlags GlobalIlluminationFlags = MaterialGlobalIlluminationFlags::None;
    int RenderQueue = -1;

    void CopyPropertiesFromMaterial(const Material& other);

private:
    std::string shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
};

}  // namespace quillon::platform

#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quillon::platform {

class AssetIssues;
class Resources;

// A data asset: authored values in one JSON file under the content's asset folder, named after
// the file. Loaded assets are shared (one instance per path), so they double as live state.
// Concrete types put QUILLON_ASSET(Type) in their class body and list their fields with
// QUILLON_FIELDS (or a Reflect); types made only at run time can still be created directly.
// Assets are held by shared pointers (the cache holds one per loaded path, fields that take a
// std::shared_ptr<T> share it), so an asset outlives the cache for as long as a field holds it.
class Asset : public std::enable_shared_from_this<Asset> {
public:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
    virtual ~Asset() = default;

    // The object name: the file name without its extension for a loaded asset.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "Upgrades/Player/MaxHp" for content/assets/Upgrades/Player/MaxHp.json; empty when made at run time.
    const std::string& Path() const { return path_; }
    virtual std::string_view TypeName() const { return "Asset"; }
    // "<Name> (<Type>)", as stored keys use it.
    std::string ToString() const;

    // Content mistakes the fields can hold but the game cannot use (an arena without blocks, a
    // rate that is not positive). The loader calls it once the fields are read, before OnEnable;
    // each mistake is reported with its field, and the asset still loads as authored.
    virtual void Validate(AssetIssues& issues) const { (void)issues; }

    // After the asset's fields are read, and when it is unloaded.
    virtual void OnEnable() {}
    virtual void OnDisable() {}

private:
    friend class Resources;
    std::string name_;
    std::string path_;
};

}  // namespace quillon::platform

// Inside every concrete asset class: names the type (the short class name).
#define QUILLON_ASSET(TypeName_)                                                           \
public:                                                                                    \
    using QuillonAssetSelf = TypeName_;                                                    \
    static constexpr std::string_view StaticTypeName() { return #TypeName_; }              \
    std::string_view TypeName() const override { return #TypeName_; }                      \
                                                                                           \
private:

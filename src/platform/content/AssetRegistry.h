#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/ContentFields.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

// What the loader knows of one data asset type: its name, how to make one and its fields.
struct AssetType {
    std::string Name;
    std::function<std::unique_ptr<Asset>()> Create;  // null for an abstract type
    ContentFieldTable Fields;
    // Reads the file's members into the asset; by default every member but "type" is a field.
    std::function<bool(Asset& asset, const JsonValue& file, ContentReader& reader)> Read;
};

// Process-wide table of asset types by name. A type enters it once, through Register<T>()
// (Resources::Load<T> and LoadAll<T> register T themselves; types only named by files must be
// registered before their files are loaded).
class AssetRegistry {
public:
    static void Add(std::unique_ptr<AssetType> type);
    static const AssetType* Find(std::string_view name);

    template <class T>
    static const AssetType& Register() {
        static_assert(std::is_base_of_v<Asset, T>, "asset types derive from Asset");
        static_assert(std::is_same_v<typename T::QuillonAssetSelf, T>, "put QUILLON_ASSET(Type) in the class body");
        static const AssetType* type = [] {
            auto made = std::make_unique<AssetType>();
            made->Name = std::string(T::StaticTypeName());
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
                made->Create = [] { return std::unique_ptr<Asset>(std::make_unique<T>()); };
            }
            if constexpr (content_detail::Reflected<T>) {
                made->Fields = content_detail::ReflectedTable<T>(made->Name);
            } else {
                made->Fields = MakeFieldTable<T, Asset>(made->Name);
            }
            const AssetType* raw = made.get();
            Add(std::move(made));
            return Find(raw->Name);
        }();
        return *type;
    }

    // Lets a folder hold assets in a file format of their own: a file with `extension` (".png")
    // loads as a new `typeName` asset that `read` fills from the file's bytes (false with the
    // reason recorded in the reader when they are wrong). A JSON file of the same path wins.
    static void AddFileKind(std::string extension, std::string typeName,
                            std::function<bool(Asset& asset, const std::string& bytes, ContentReader& reader)> read);
    struct FileKind {
        std::string Extension;
        std::string TypeName;
        std::function<bool(Asset&, const std::string&, ContentReader&)> Read;
    };
    static const std::vector<FileKind>& FileKinds();

    // Gives a registered type its own reader (templates read an object tree).
    static void SetReader(std::string_view name, std::function<bool(Asset&, const JsonValue&, ContentReader&)> read);
};

}  // namespace quillon::platform

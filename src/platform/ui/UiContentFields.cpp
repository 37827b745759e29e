/*
 * Builds the tables through which the content loader reads, remaps and copies the fields of UI
 * components, and binds the methods authored listeners may call. A UiFields builder collects one
 * type's entries in the order they are written, then Install moves the finished table into that
 * type's extensions. The entries work on untyped component pointers: plain members are touched in
 * place, values behind a setter make a round trip through getter and setter, and a toggle's group
 * waits until its target exists. RegisterUiContentTypes drives it all and must bind methods before
 * it installs fields.
 */
#include "platform/ui/UiContentFields.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/object/GameObject.h"
#include "platform/content/ComponentFields.h"
#include "platform/content/ContentFields.h"
#include "platform/content/ContentValue.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/controls/PageCarousel.h"
#include "platform/ui/graphics/RawImage.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/controls/Toggle.h"

namespace quillon::platform {

// Names content may use for the UI's enums (numbers are read too).
QUILLON_ENUM_NAMES(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)
QUILLON_ENUM_NAMES(CanvasScaler::ScaleMode, ConstantPixelSize, ScaleWithScreenSize)
QUILLON_ENUM_NAMES(Image::ImageType, Simple, Sliced, Tiled, Filled)
QUILLON_ENUM_NAMES(Image::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)
QUILLON_ENUM_NAMES(TextAlignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)
QUILLON_ENUM_NAMES(Selectable::TransitionKind, None, ColorTint)
QUILLON_ENUM_NAMES(Selectable::NavigationMode, None, Automatic)
QUILLON_ENUM_NAMES(Slider::Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom)
QUILLON_ENUM_NAMES(ScrollRect::MovementType, Unrestricted, Elastic, Clamped)
QUILLON_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                   LowerCenter, LowerRight)
QUILLON_ENUM_NAMES(GridLayoutGroup::Corner, UpperLeft, UpperRight, LowerLeft, LowerRight)
QUILLON_ENUM_NAMES(GridLayoutGroup::StartAxisKind, Horizontal, Vertical)
QUILLON_ENUM_NAMES(GridLayoutGroup::ConstraintKind, Flexible, FixedColumnCount, FixedRowCount)
QUILLON_ENUM_NAMES(ContentSizeFitter::FitMode, Unconstrained, MinSize, PreferredSize)

// Plain structs read as objects of their fields.
QUILLON_FIELDS_OF(ColorBlock, NormalColor, HighlightedColor, PressedColor, SelectedColor, DisabledColor,
                  ColorMultiplier, FadeDuration)
QUILLON_FIELDS_OF(RectOffset, Left, Right, Top, Bottom)
QUILLON_FIELDS_OF(Rect, X, Y, Width, Height)

namespace {

// The field table of one UI type, built by hand: public members are read in place, state behind
// a setter through the setter.
template <class T>
class UiFields {
public:
    // Name and size are taken from the concrete T, so two types that share a base still get
    // distinct tables.
    UiFields() {
        table_.TypeName = std::string(T::StaticTypeName());
        table_.TypeSize = sizeof(T);
    }

    // A public member of T or of one of its bases.
    template <class C, class M>
    UiFields& Field(std::string_view name, M C::*member) {
        // C is deduced from the member pointer, so &Graphic::RaycastTarget gives C = Graphic even
        // when T is Image. The check rejects a member of an unrelated class here, with a clear
        // error, instead of deep inside the lambdas.
        static_assert(std::is_base_of_v<C, T>);
        ContentField f;
        f.Name = std::string(name);
        // Only this kind of entry can be marked as an event: Property refuses event types at
        // compile time and RefProperty leaves the flag alone.
        f.IsEvent = content_detail::IsEvent<M>::value;
        // The lambdas capture the member pointer by value and nothing of the builder, which is
        // gone soon after Install while the table lives on.
        f.Read = [member](void* self, const JsonValue& in, ContentReader& reader) {
            return ContentRead(in, Self(self).*member, reader);
        };
        // After a clone the member may still point into the source tree; ContentRemap gets the map
        // so that it can redirect such values.
        f.Remap = [member](void* self, const CloneMap& map) { ContentRemap(Self(self).*member, map); };
        // For a member type that can't be copy-assigned the body compiles to nothing, so copying
        // leaves the target's member as it was.
        f.Copy = [member](const void* from, void* to) {
            if constexpr (std::is_copy_assignable_v<M>) Self(to).*member = Self(from).*member;
        };
        table_.Fields.push_back(std::move(f));
        return *this;
    }

    // A value read through a getter and a setter (the setter may clamp it).
    template <class Get, class Set>
    UiFields& Property(std::string_view name, Get get, Set set) {
        using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
        // Remap does nothing for a property, so a reference taken this way would never be
        // redirected on a clone, and an event would go unmarked.
        static_assert(!content_detail::IsRef<V>::value && !content_detail::IsEvent<V>::value,
                      "references and events are read in place");
        ContentField f;
        f.Name = std::string(name);
        f.Read = [get, set](void* self, const JsonValue& in, ContentReader& reader) {
            T& obj = Self(self);
            // Reading starts from what the component holds now, not from an empty V, so whatever
            // ContentRead leaves untouched goes back through the setter unchanged.
            V value = std::invoke(get, static_cast<const T&>(obj));
            // On failure the setter is not called, so the component keeps its former value and no
            // half-read one reaches it.
            if (!ContentRead(in, value, reader)) return false;
            std::invoke(set, obj, std::move(value));
            return true;
        };
        f.Remap = [](void*, const CloneMap&) {};
        // Copies go through the setter too, so any limit or side effect it has applies to the
        // copy. This makes the order of entries matter for copying as well as for reading when one
        // setter depends on another's result.
        f.Copy = [get, set](const void* from, void* to) { std::invoke(set, Self(to), std::invoke(get, Self(from))); };
        table_.Fields.push_back(std::move(f));
        return *this;
    }

    // A reference to a component of type U handed to a setter once the objects exist.
    template <class U, class Set>
    UiFields& RefProperty(std::string_view name, Set set) {
        // Reading only checks and queues the reference. The target may not have been created yet,
        // so the setter runs later, when the pending entry's Assign is called with the object that
        // was found.
        ContentField f;
        f.Name = std::string(name);
        f.Read = [set](void* self, const JsonValue& in, ContentReader& reader) {
            // Null counts as a successful read and leaves the setter uncalled. It is tested before
            // the permission check, so null is accepted even where object references are not.
            if (in.is_null()) return true;
            if (!reader.AllowsObjectReferences()) {
                return reader.Fail("object references are only allowed in templates and scenes");
            }
            PendingReference pending;
            // The path is taken now, while the reader stands at this field, because Assign runs
            // after reading has moved on.
            pending.Where = reader.CurrentPath();
            if (!content_detail::ReadObjectPath(in, pending.Path, pending.ComponentType, reader)) return false;
            // Assign keeps this raw pointer, so the component must stay alive at the same address
            // until the pending references have been resolved.
            T* obj = &Self(self);
            pending.Assign = [obj, set](GameObject& target, std::string_view componentType) {
                // The callback answers false for a component that isn't a U and leaves the setter
                // alone; it answers true only after the setter has been given the typed pointer.
                return content_detail::FindComponent(target, componentType, [obj, set](Component& c) {
                    auto* typed = dynamic_cast<U*>(&c);
                    if (!typed) return false;
                    std::invoke(set, *obj, typed);
                    return true;
                });
            };
            reader.AddPending(std::move(pending));
            return true;
        };
        // Copies keep their references through the type's own copy and OnCloned.
        f.Remap = [](void*, const CloneMap&) {};
        f.Copy = [](const void*, void*) {};
        table_.Fields.push_back(std::move(f));
        return *this;
    }

    // Replaces the table the content loader reflected for T (the UI types list none themselves).
    void Install() {
        // Assigning to the extension slot drops the table that was there. The builder's own table
        // is moved out, so Install has to be the last call of a chain.
        ComponentType& type = ComponentFields::Register<T>();
        type.Extensions[ComponentFields::EXTENSION] = std::make_shared<const ContentFieldTable>(std::move(table_));
    }

private:
    // The void pointer must have been made from a Component*. Casting it straight to T* would give
    // a wrong address whenever the Component part doesn't sit at the start of T, so the cast goes
    // back through Component first.
    static T& Self(void* self) { return static_cast<T&>(*static_cast<Component*>(self)); }
    static const T& Self(const void* self) { return static_cast<const T&>(*static_cast<const Component*>(self)); }

    // Entries keep the order of the calls that added them; controls whose setters depend on each
    // other rely on that.
    ContentFieldTable table_;
};

// Adds the entries shared by the graphics and hands the same builder back, so the caller can go on
// with its own fields and must still call Install. It takes an lvalue reference, which a temporary
// can't bind to; that is why callers name their builder.
template <class T>
UiFields<T>& GraphicFields(UiFields<T>& f) {
    // The colour goes through SetColor so that the graphic takes part in the change, while the
    // other two are written directly.
    return f.Property("Color", &Graphic::GetColor, &Graphic::SetColor)
        .Field("RaycastTarget", &Graphic::RaycastTarget)
        .Field("Material", &Graphic::Material);
}

// The shared part of button, toggle and slider, used like GraphicFields. These entries come before
// the control's own, so SetInteractable has been called by the time a slider's range or a toggle's
// state is read.
template <class T>
UiFields<T>& SelectableFields(UiFields<T>& f) {
    return f.Property("Interactable", &Selectable::Interactable, &Selectable::SetInteractable)
        .Field("Transition", &Selectable::Transition)
        .Field("Colors", &Selectable::Colors)
        .Field("TargetGraphic", &Selectable::TargetGraphic)
        .Field("Navigation", &Selectable::Navigation)
        .Field("OnSelected", &Selectable::OnSelected)
        .Field("OnDeselected", &Selectable::OnDeselected);
}

// The row and column groups have the same members, all inherited, so one body serves both. It is
// still instantiated per type because a table is installed on the concrete type, not on the base.
template <class T>
void HorizontalOrVerticalFields() {
    UiFields<T> f;
    f.Field("Padding", &LayoutGroup::Padding)
        .Field("ChildAlignment", &LayoutGroup::ChildAlignment)
        .Field("Spacing", &HorizontalOrVerticalLayoutGroup::Spacing)
        .Field("ChildForceExpandWidth", &HorizontalOrVerticalLayoutGroup::ChildForceExpandWidth)
        .Field("ChildForceExpandHeight", &HorizontalOrVerticalLayoutGroup::ChildForceExpandHeight)
        .Field("ChildControlWidth", &HorizontalOrVerticalLayoutGroup::ChildControlWidth)
        .Field("ChildControlHeight", &HorizontalOrVerticalLayoutGroup::ChildControlHeight)
        .Field("ReverseArrangement", &HorizontalOrVerticalLayoutGroup::ReverseArrangement)
        .Install();
}

// The strings are the keys that authored content uses: renaming one breaks existing files, while
// renaming the C++ member behind it doesn't. A field with no entry here can't be authored, since
// these tables replace the reflected ones.
void RegisterFields() {
    // All five values sit behind setters. Anchors and pivot are listed first, so size and position
    // are set on a rectangle whose anchors are already the authored ones.
    UiFields<RectTransform>()
        .Property("AnchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("AnchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("Pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("SizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property("AnchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
        .Install();

    // These members have no setter in the table, so reading one only stores it; the canvas learns
    // of the new value when it next looks at the member.
    UiFields<Canvas>()
        .Field("Mode", &Canvas::Mode)
        .Field("SortingOrder", &Canvas::SortingOrder)
        .Field("OverrideSorting", &Canvas::OverrideSorting)
        .Field("ReferencePixelsPerUnit", &Canvas::ReferencePixelsPerUnit)
        .Install();
    UiFields<CanvasScaler>()
        .Field("UiScaleMode", &CanvasScaler::UiScaleMode)
        .Field("ScaleFactor", &CanvasScaler::ScaleFactor)
        .Field("ReferenceResolution", &CanvasScaler::ReferenceResolution)
        .Field("MatchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight)
        .Install();
    UiFields<GraphicRaycaster>().Field("IgnoreReversedGraphics", &GraphicRaycaster::IgnoreReversedGraphics).Install();
    UiFields<CanvasGroup>()
        .Field("Alpha", &CanvasGroup::Alpha)
        .Field("Interactable", &CanvasGroup::Interactable)
        .Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts)
        .Field("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups)
        .Install();

    {
        // FillAmount is the one entry of the image's own that uses a setter; it comes last, after
        // the type, method and origin of the fill are in place.
        UiFields<Image> f;
        GraphicFields(f)
            .Field("Type", &Image::Type)
            .Field("Method", &Image::Method)
            .Field("FillOrigin", &Image::FillOrigin)
            .Field("FillClockwise", &Image::FillClockwise)
            .Field("PreserveAspect", &Image::PreserveAspect)
            .Property("FillAmount", &Image::FillAmount, &Image::SetFillAmount)
            .Install();
    }
    {
        UiFields<RawImage> f;
        GraphicFields(f).Field("UvRect", &RawImage::UvRect).Install();
    }
    {
        // Text goes through SetText, so the label sees the new string; the settings after it are
        // stored directly.
        UiFields<TextLabel> f;
        GraphicFields(f)
            .Property("Text", &TextLabel::Text, &TextLabel::SetText)
            .Field("FontSize", &TextLabel::FontSize)
            .Field("Alignment", &TextLabel::Alignment)
            .Field("RichText", &TextLabel::RichText)
            .Field("WordWrapping", &TextLabel::WordWrapping)
            .Field("SpriteSet", &TextLabel::SpriteSet)
            .Install();
    }

    {
        UiFields<Button> f;
        SelectableFields(f).Field("OnClick", &Button::OnClick).Install();
    }
    {
        // Group is only queued while reading, so IsOn is applied before SetGroup runs for the
        // authored group. Code in SetGroup therefore meets a toggle that already has its authored
        // state. IsOn uses the WithoutNotify setter, so loading and copying don't take the same
        // path as a listener's SetIsOn.
        UiFields<Toggle> f;
        SelectableFields(f)
            .Field("Checkmark", &Toggle::Checkmark)
            .RefProperty<ToggleGroup>("Group", &Toggle::SetGroup)
            .Property("IsOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify)
            .Field("OnValueChanged", &Toggle::OnValueChanged)
            .Install();
    }
    UiFields<ToggleGroup>().Field("AllowSwitchOff", &ToggleGroup::AllowSwitchOff).Install();
    {
        // The range and WholeNumbers must stay ahead of Value. With MinValue 0, MaxValue 10 and
        // Value 7, the setter receives 7 when the range is already 0 to 10; were Value listed
        // first, it would be judged against the slider's previous range.
        UiFields<Slider> f;
        SelectableFields(f)
            .Field("FillRect", &Slider::FillRect)
            .Field("HandleRect", &Slider::HandleRect)
            .Field("Dir", &Slider::Dir)
            .Property("MinValue", &Slider::MinValue, &Slider::SetMinValue)
            .Property("MaxValue", &Slider::MaxValue, &Slider::SetMaxValue)
            .Property("WholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers)
            .Property("Value", &Slider::Value, &Slider::SetValueWithoutNotify)
            .Field("OnValueChanged", &Slider::OnValueChanged)
            .Install();
    }

    // Content and Viewport are ordinary in-place entries, unlike a toggle's group, so on a clone
    // they pass through ContentRemap with the rest.
    UiFields<ScrollRect>()
        .Field("Content", &ScrollRect::Content)
        .Field("Viewport", &ScrollRect::Viewport)
        .Field("Horizontal", &ScrollRect::Horizontal)
        .Field("Vertical", &ScrollRect::Vertical)
        .Field("Movement", &ScrollRect::Movement)
        .Field("Elasticity", &ScrollRect::Elasticity)
        .Field("Inertia", &ScrollRect::Inertia)
        .Field("DecelerationRate", &ScrollRect::DecelerationRate)
        .Field("ScrollSensitivity", &ScrollRect::ScrollSensitivity)
        .Field("OnValueChanged", &ScrollRect::OnValueChanged)
        .Install();
    UiFields<PageCarousel>()
        .Field("Content", &PageCarousel::Content)
        .Field("StartingPage", &PageCarousel::StartingPage)
        .Field("TransitionSeconds", &PageCarousel::TransitionSeconds)
        .Field("SwipeThreshold", &PageCarousel::SwipeThreshold)
        .Field("OnPageSelected", &PageCarousel::OnPageSelected)
        .Field("OnPageCentered", &PageCarousel::OnPageCentered)
        .Install();

    HorizontalOrVerticalFields<HorizontalLayoutGroup>();
    HorizontalOrVerticalFields<VerticalLayoutGroup>();
    // Padding and ChildAlignment are the same LayoutGroup members the row and column groups use,
    // repeated here because the shared helper also adds members the grid's table doesn't have.
    // Spacing is named through GridLayoutGroup instead.
    UiFields<GridLayoutGroup>()
        .Field("Padding", &LayoutGroup::Padding)
        .Field("ChildAlignment", &LayoutGroup::ChildAlignment)
        .Field("CellSize", &GridLayoutGroup::CellSize)
        .Field("Spacing", &GridLayoutGroup::Spacing)
        .Field("StartCorner", &GridLayoutGroup::StartCorner)
        .Field("StartAxis", &GridLayoutGroup::StartAxis)
        .Field("Constraint", &GridLayoutGroup::Constraint)
        .Field("ConstraintCount", &GridLayoutGroup::ConstraintCount)
        .Install();
    UiFields<LayoutElement>()
        .Field("IgnoreLayout", &LayoutElement::IgnoreLayout)
        .Field("MinWidth", &LayoutElement::MinWidth)
        .Field("MinHeight", &LayoutElement::MinHeight)
        .Field("PreferredWidth", &LayoutElement::PreferredWidth)
        .Field("PreferredHeight", &LayoutElement::PreferredHeight)
        .Field("FlexibleWidth", &LayoutElement::FlexibleWidth)
        .Field("FlexibleHeight", &LayoutElement::FlexibleHeight)
        .Install();
    UiFields<ContentSizeFitter>()
        .Field("HorizontalFit", &ContentSizeFitter::HorizontalFit)
        .Field("VerticalFit", &ContentSizeFitter::VerticalFit)
        .Install();
}

// What authored listeners (a button's OnClick, a toggle's OnValueChanged) may call on UI parts.
void RegisterMethods() {
    // As with fields, the strings are what authored listeners name, so they must stay stable.
    // SetInteractable is bound separately on each control type, because a binding belongs to the
    // type it is made for.
    ComponentFields::Methods<Button>().Method("Press", &Button::Press).Method("SetInteractable", &Button::SetInteractable);
    // Both setters are offered, so a listener can choose. A toggle whose OnValueChanged leads back
    // to itself can use the WithoutNotify one to avoid calling round in a circle.
    ComponentFields::Methods<Toggle>()
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .Method("SetInteractable", &Toggle::SetInteractable);
    // SetValue takes a number in the slider's own range and SetNormalizedValue a fraction of it:
    // for a range of 0 to 10, a fraction of 0.5 stands for 5.
    ComponentFields::Methods<Slider>()
        .Method("SetValue", &Slider::SetValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .Method("SetNormalizedValue", &Slider::SetNormalizedValue)
        .Method("SetInteractable", &Slider::SetInteractable);
    ComponentFields::Methods<Image>().Method("SetFillAmount", &Image::SetFillAmount);
    ComponentFields::Methods<TextLabel>().Method("SetText", &TextLabel::SetText);
    // Only positions and stopping are offered; settings such as Inertia can be authored as fields
    // but not called by a listener.
    ComponentFields::Methods<ScrollRect>()
        .Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
        .Method("StopMovement", &ScrollRect::StopMovement);
    ComponentFields::Methods<PageCarousel>()
        .Method("GoToPage", &PageCarousel::GoToPage)
        .Method("NextPage", &PageCarousel::NextPage)
        .Method("PreviousPage", &PageCarousel::PreviousPage);
}

}  // namespace

// The builders are local to the calls below, so a second run makes new tables and assigns them
// over the earlier ones.
void RegisterUiContentTypes() {
    // Methods first: binding them registers the type, and the field tables then replace what
    // that registration reflected.
    RegisterMethods();
    RegisterFields();
}

}  // namespace quillon::platform

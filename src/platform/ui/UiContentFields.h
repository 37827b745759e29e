#pragma once

namespace quillon::platform {

// Tells the content loader about the UI components, so that templates and scenes can author
// them: the fields a designer sets (colours, sizes, anchors, ranges, layout settings, the
// references between controls, their events) and the methods an authored listener may call.
// Fields behind a setter (a slider's value, an image's fill amount, a label's text) go through
// the setter, in the order listed here, whatever their order in the file. Call once at start-up
// (again is harmless).
//
//   RectTransform  AnchorMin, AnchorMax, Pivot, SizeDelta, AnchoredPosition
//   Canvas         Mode, SortingOrder, OverrideSorting, ReferencePixelsPerUnit
//   CanvasScaler   UiScaleMode, ScaleFactor, ReferenceResolution, MatchWidthOrHeight
//   GraphicRaycaster  IgnoreReversedGraphics
//   CanvasGroup    Alpha, Interactable, BlocksRaycasts, IgnoreParentGroups
//   Image          Color, RaycastTarget, Material, Type, Method, FillOrigin, FillClockwise,
//                  PreserveAspect, FillAmount
//   RawImage       Color, RaycastTarget, Material, UvRect
//   TextLabel      Color, RaycastTarget, Material, Text, FontSize, Alignment, RichText,
//                  WordWrapping, SpriteSet
//   controls       Interactable, Transition, Colors, TargetGraphic, Navigation, OnSelected,
//                  OnDeselected, and
//     Button       OnClick
//     Toggle       Checkmark, Group, IsOn, OnValueChanged
//     Slider       FillRect, HandleRect, Dir, MinValue, MaxValue, WholeNumbers, Value, OnValueChanged
//   ToggleGroup    AllowSwitchOff
//   ScrollRect     Content, Viewport, Horizontal, Vertical, Movement, Elasticity, Inertia,
//                  DecelerationRate, ScrollSensitivity, OnValueChanged
//   PageCarousel   Content, StartingPage, TransitionSeconds, SwipeThreshold, OnPageSelected,
//                  OnPageCentered
//   Horizontal/VerticalLayoutGroup  Padding, ChildAlignment, Spacing, ChildForceExpandWidth,
//                  ChildForceExpandHeight, ChildControlWidth, ChildControlHeight, ReverseArrangement
//   GridLayoutGroup  Padding, ChildAlignment, CellSize, Spacing, StartCorner, StartAxis,
//                  Constraint, ConstraintCount
//   LayoutElement  IgnoreLayout, MinWidth, MinHeight, PreferredWidth, PreferredHeight,
//                  FlexibleWidth, FlexibleHeight
//   ContentSizeFitter  HorizontalFit, VerticalFit
//
// Sprites and textures are not authored here yet: code sets Image::Sprite and RawImage::Texture.
void RegisterUiContentTypes();

}  // namespace quillon::platform

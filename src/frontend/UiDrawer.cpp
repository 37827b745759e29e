/*
 * Turns the frame's UI draw list into pixels on a TriangleRaster. Collect must run first: it fills
 * the item list and gathers the graphics of each world-space canvas into a group with a depth,
 * then DrawOverlay may paint single groups, and Draw paints what is left in list order. Both go
 * through DrawItem, which builds a Pass (matrix, offset, shadow colour) and sends the graphic
 * through DrawGraphic to the image, raw image or text routine. Those work in local units and turn
 * points into pixels through ToScreen just before calling the raster. The lists, the Drawn marks
 * and the element count last until the next Collect.
 */
#include "frontend/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "frontend/GlyphAtlas.h"
#include "frontend/TextureLibrary.h"
#include "frontend/TriangleRaster.h"
#include "frontend/WorldDrawer.h"
#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/rendering/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/RawImage.h"
#include "platform/ui/graphics/Shadow.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/layout/RectTransform.h"

namespace quillon::frontend {

using platform::Color;
using platform::Image;
using platform::Matrix4x4;
using platform::Rect;
using platform::Vector2;
using platform::Vector4;

namespace {

constexpr float PI = 3.14159265358979f;
// Where the underline and the strike sit in a line box, from its bottom (DejaVu Sans proportions).
constexpr float UNDERLINE_AT = 0.14f;
constexpr float STRIKE_AT = 0.45f;

Color Faded(Color c, float alpha) { return Color(c.r, c.g, c.b, c.a * alpha); }

}  // namespace

// The atlas, the library and the world drawer are kept as references, so they must outlive this
// object.
UiDrawer::UiDrawer(GlyphAtlas& glyphs, TextureLibrary& textures, const WorldDrawer& world)
    : glyphs_(glyphs), textures_(textures), world_(world) {
    // The lists are cleared each frame rather than freed, so their capacity carries over and a
    // steady UI stops allocating.
    items_.reserve(1024);
    angles_.reserve(16);
}

// Maps a local point to engine screen pixels. The pass offset is added before the matrix, so a
// shadow's distance scales and turns with its graphic. Without projection the matrix result is
// already in pixels. With it, x and y are divided by w and mapped from -1..1 to the viewport: x/w
// = 0.5 in a viewport at 0, 800 wide, gives (0.25 + 0.5) * 800 = 600.
Vector2 UiDrawer::ToScreen(const Pass& pass, Vector2 local) const {
    const Vector2 p = local + pass.Offset;
    const Vector4 q = pass.ToScreen * Vector4(p.x, p.y, 0.0f, 1.0f);
    if (!pass.Projected) return Vector2(q);
    // Keeps the divisor above zero, so a point at or behind the eye gives a finite result instead
    // of a division by zero or a mirrored one.
    const float w = q.w > 1e-6f ? q.w : 1e-6f;
    return Vector2(pass.Viewport.X + (q.x / w * 0.5f + 0.5f) * pass.Viewport.Width,
                   pass.Viewport.Y + (q.y / w * 0.5f + 0.5f) * pass.Viewport.Height);
}

// Expects the corners as FillArea builds them: bottom left, top left, top right, bottom right in
// local space, with `uv` in the same order. The comparisons for an upright shape are exact, so a
// slightly turned or perspective quad takes the triangle paths below.
void UiDrawer::Quad(TriangleRaster& raster, const Vector2 (&p)[4], SDL_Color colour, const PixelImage* image,
                    const Vector2 (*uv)[4]) {
    const bool textured = image && uv && !image->Empty();
    // An upright rectangle (the common case) is filled or copied row by row.
    if (p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y) {
        const Rect r(std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y), std::abs(p[2].x - p[0].x),
                     std::abs(p[2].y - p[0].y));
        if (!textured) {
            raster.Fill(r, colour);
            return;
        }
        // Picture coordinates at the left and right sides, and at the top and bottom.
        const Vector2(&t)[4] = *uv;
        // A negative scale can swap left with right or top with bottom on screen. The rectangle is
        // normalised with min and abs, so the picture coordinates are swapped here to match;
        // otherwise a mirrored image would show unmirrored.
        const bool leftFirst = p[1].x < p[2].x, topFirst = p[1].y > p[0].y;
        raster.Picture(r, *image, leftFirst ? t[1].x : t[2].x, topFirst ? t[1].y : t[0].y, leftFirst ? t[2].x : t[1].x,
                       topFirst ? t[0].y : t[1].y, colour);
        return;
    }
    if (!textured) {
        raster.Quad(p, colour);
        return;
    }
    const Vector2(&t)[4] = *uv;
    // Both triangles share the side from corner 0 to corner 2, so they cover the quad without
    // overlapping, which would blend a translucent picture twice.
    raster.TexturedTriangle({p[0], p[1], p[2]}, {t[0], t[1], t[2]}, *image, colour);
    raster.TexturedTriangle({p[0], p[2], p[3]}, {t[0], t[2], t[3]}, *image, colour);
}

// The mode is read from the root canvas, so graphics on nested canvases follow their root and end
// up in the same group.
const platform::Canvas* UiDrawer::WorldCanvasOf(const platform::Graphic& g) {
    const platform::Canvas* canvas = g.GetCanvas();
    const platform::Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    return root && root->Mode == platform::RenderMode::WorldSpace ? root : nullptr;
}

// Rebuilds the per-frame state. Everything is cleared before the engine check, so with no engine
// the lists stay empty and Draw and DrawOverlay have nothing to paint.
void UiDrawer::Collect() {
    platform::Engine* engine = platform::Engine::Current();
    lastCount_ = 0;
    items_.clear();
    overlays_.clear();
    groups_.clear();
    groupOf_.clear();
    grouped_.clear();
    if (!engine) return;
    engine->Service<platform::UiSystem>().CollectDrawList(items_);
    // The graphics of each world-space canvas, in their order, as one group at the depth of the
    // canvas's farthest corner from the main camera.
    const platform::Camera* camera = platform::Camera::Main();
    groupOf_.assign(items_.size(), -1);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const platform::Canvas* root = WorldCanvasOf(*items_[i].Item);
        if (!root) continue;
        auto same = std::find_if(groups_.begin(), groups_.end(), [root](const Group& g) { return g.Root == root; });
        if (same == groups_.end()) {
            // Stays 0 when there is no main camera or the root has no RectTransform.
            float depth = 0.0f;
            const auto* rt = root->GetGameObject()->GetComponent<platform::RectTransform>();
            if (camera && rt) {
                const Matrix4x4 toCamera = camera->WorldToCameraMatrix() * rt->GetTransform()->LocalToWorldMatrix();
                const Rect r = rt->GetRect();
                // Starts far below any expected depth so that the first corner replaces it, even
                // one behind the camera with a negative z.
                depth = -1e30f;
                for (Vector2 c : {Vector2(r.XMin(), r.YMin()), Vector2(r.XMax(), r.YMax()), Vector2(r.XMin(), r.YMax()),
                                  Vector2(r.XMax(), r.YMin())}) {
                    depth = std::max(depth, (toCamera * Vector4(c.x, c.y, 0.0f, 1.0f)).z);
                }
            }
            groups_.push_back(Group{root, depth, 0, 0, false});
            // push_back may move the vector's storage and invalidate iterators, so `same` is taken
            // afresh. Items refer to their group by index for the same reason.
            same = groups_.end() - 1;
        }
        groupOf_[i] = static_cast<int>(same - groups_.begin());
        ++same->Count;
    }
    // Each group's items side by side, in draw order.
    int first = 0;
    // Counting sort, second step: running totals become start positions, so groups of 2 and 3
    // items get First 0 and 2, and `first` ends at 5. Count is set back to zero to serve as the
    // write position in the next loop, which brings it back to its total.
    for (Group& g : groups_) {
        g.First = first;
        first += g.Count;
        g.Count = 0;
    }
    grouped_.resize(static_cast<std::size_t>(first));
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (groupOf_[i] < 0) continue;
        Group& g = groups_[static_cast<std::size_t>(groupOf_[i])];
        // Items are visited in list order, so each group keeps its draw order.
        grouped_[static_cast<std::size_t>(g.First + g.Count++)] = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        // The overlay carries the group's index, which is what DrawOverlay expects back.
        overlays_.push_back(WorldDrawer::Overlay{groups_[i].Depth, static_cast<int>(i)});
    }
}

// An index outside the current groups is ignored. Marking the group as drawn makes Draw skip its
// items, so they are not blended a second time.
void UiDrawer::DrawOverlay(TriangleRaster& raster, int index) {
    if (index < 0 || index >= static_cast<int>(groups_.size())) return;
    Group& g = groups_[static_cast<std::size_t>(index)];
    g.Drawn = true;
    for (int i = g.First; i < g.First + g.Count; ++i) {
        DrawItem(raster, items_[static_cast<std::size_t>(grouped_[static_cast<std::size_t>(i)])]);
    }
}

// Run this after the world has had its chance to call DrawOverlay; a group not marked by then is
// painted here, over everything already in the frame.
void UiDrawer::Draw(TriangleRaster& raster) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // A world-space canvas the world has not drawn among its shapes is drawn here, over it.
        const int group = groupOf_[i];
        if (group >= 0 && groups_[static_cast<std::size_t>(group)].Drawn) continue;
        DrawItem(raster, items_[i]);
    }
    // Each item sets its own clip, so the last one is removed here to keep it from cutting
    // whatever is drawn next.
    raster.SetClip(nullptr);
}

// Paints one item: its clip, its transform, its shadow and outline copies, then the graphic
// itself. The element count goes up once per item that gets past the early returns, however many
// copies were painted.
void UiDrawer::DrawItem(TriangleRaster& raster, const platform::UiDrawItem& item) {
    const platform::Graphic& g = *item.Item;
    const platform::RectTransform* rt = g.GetRectTransform();
    if (!rt) return;
    if (item.Clip) {
        const Rect clip = item.Clip->ScreenRect();
        // The rectangle is a local variable; the raster stores its clip as pixel bounds, so no
        // pointer is kept past this block.
        raster.SetClip(&clip);
    } else {
        raster.SetClip(nullptr);
    }
    Pass pass;
    // For a screen canvas, world units are screen pixels, so this matrix alone is enough. For a
    // world-space one it is extended below with the camera's matrices.
    pass.ToScreen = rt->GetTransform()->LocalToWorldMatrix();
    if (WorldCanvasOf(g)) {
        const platform::Camera* camera = platform::Camera::Main();
        if (!camera) return;
        const Matrix4x4 toCamera = camera->WorldToCameraMatrix() * pass.ToScreen;
        // A graphic reaching behind the near plane is not drawn (its corners would not project).
        const Rect frame = rt->GetRect();
        bool inFront = true;
        for (Vector2 corner : {Vector2(frame.XMin(), frame.YMin()), Vector2(frame.XMax(), frame.YMax()),
                               Vector2(frame.XMin(), frame.YMax()), Vector2(frame.XMax(), frame.YMin())}) {
            // One corner nearer than the near plane drops the whole graphic, as nothing here cuts
            // a shape against that plane. With a near plane at 0.3, a corner at depth 0.2 is
            // enough.
            inFront = inFront && (toCamera * Vector4(corner.x, corner.y, 0.0f, 1.0f)).z >= camera->NearClipPlane;
        }
        if (!inFront) return;
        pass.ToScreen = camera->ProjectionMatrix() * toCamera;
        pass.Projected = true;
        pass.Viewport = camera->PixelRect();
        raster.SetClip(nullptr);  // masks inside it clip in world units, not on screen
    }
    // Shadows and outlines first, under the graphic.
    for (const auto& component : g.GetGameObject()->Components()) {
        // Outline derives from Shadow, so this cast finds both kinds. Several effects on one
        // object are painted in component order, later ones over earlier ones.
        const auto* shadow = dynamic_cast<const platform::Shadow*>(component.get());
        if (!shadow || !shadow->Enabled()) continue;
        Pass under = pass;
        under.Shadowed = true;
        under.ShadowColour = shadow->EffectColor;
        // The shadow fades with its graphic: a shadow alpha of 0.5 under a graphic at 0.5 gives
        // 0.25.
        if (shadow->UseGraphicAlpha) under.ShadowColour.a *= g.DrawColor().a;
        const Vector2 d = shadow->EffectDistance;
        if (dynamic_cast<const platform::Outline*>(shadow)) {
            // An outline is four copies of the graphic, one towards each diagonal. They overlap,
            // so a translucent outline is denser where the copies meet.
            for (Vector2 o : {Vector2(d.x, d.y), Vector2(-d.x, d.y), Vector2(d.x, -d.y), Vector2(-d.x, -d.y)}) {
                under.Offset = o;
                DrawGraphic(raster, g, under);
            }
        } else {
            under.Offset = d;
            DrawGraphic(raster, g, under);
        }
    }
    DrawGraphic(raster, g, pass);
    ++lastCount_;
}

// Picks the routine by the graphic's actual type; a type not listed paints nothing. A shadow pass
// uses its own colour, so a graphic with zero alpha can still cast a shadow when the effect does
// not follow the graphic's alpha.
void UiDrawer::DrawGraphic(TriangleRaster& raster, const platform::Graphic& g, const Pass& pass) {
    const Color colour = pass.Shadowed ? pass.ShadowColour : g.DrawColor();
    if (colour.a <= 0.0f) return;
    if (const auto* image = dynamic_cast<const Image*>(&g)) {
        DrawImage(raster, *image, pass, colour);
    } else if (const auto* raw = dynamic_cast<const platform::RawImage*>(&g)) {
        DrawRawImage(raster, *raw, pass, colour);
    } else if (const auto* text = dynamic_cast<const platform::TextLabel*>(&g)) {
        DrawText(raster, *text, pass, colour);
    }
}

// Resolves a sprite to something FillArea can paint. No sprite gives the default picture, a plain
// white fill that takes the graphic's colour; a sprite whose file is not found gives a flat swatch
// picked by its name, with no border.
UiDrawer::Picture UiDrawer::PictureOf(const platform::SpritePtr& sprite, bool sliced) {
    Picture picture;
    if (!sprite) return picture;
    // A sprite made from content refers to a texture asset, a PNG under assets/; one made by code
    // names its file under the content root.
    const PixelImage* found = textures_.Find(sprite->Image ? "assets/" + sprite->Image->Path() : sprite->TexturePath);
    if (!found) {
        picture.Tint = TextureLibrary::SwatchColor(sprite->Name());
        return picture;
    }
    picture.Texture = *found;
    const float w = static_cast<float>(found->Width);
    const float h = static_cast<float>(found->Height);
    const Rect r = sprite->Rect;
    if (r.Width > 0.0f && r.Height > 0.0f && w > 0.0f && h > 0.0f) {
        // Sprite rectangles count from the texture's bottom left.
        picture.U0 = r.XMin() / w;
        picture.U1 = r.XMax() / w;
        // Flips the bottom-up rectangle into v counted from the top. In a texture 100 high, a
        // sprite from y 20 to 60 gets V0 = 1 - 0.6 = 0.4 and V1 = 1 - 0.2 = 0.8. A sprite
        // rectangle without size skips this and shows the whole texture.
        picture.V0 = 1.0f - r.YMax() / h;
        picture.V1 = 1.0f - r.YMin() / h;
    }
    if (sliced) picture.Border = sprite->Border;
    return picture;
}

// The picture is laid over `frame` and `area` cuts a piece out of it, so a partly filled bar
// reveals its picture instead of squeezing it.
void UiDrawer::FillArea(TriangleRaster& raster, const Pass& pass, const Rect& frame, const Rect& area, const Picture& picture,
                        Color colour) {
    if (area.Width <= 0.0f || area.Height <= 0.0f) return;
    // A shadow ignores the picture's tint, so a swatch casts a shadow in the effect's colour. A
    // texture is still sampled in a shadow pass, and its alpha gives the shadow its shape.
    const Color c = pass.Shadowed ? colour : colour * picture.Tint;
    const Vector2 local[4] = {{area.XMin(), area.YMin()}, {area.XMin(), area.YMax()}, {area.XMax(), area.YMax()},
                              {area.XMax(), area.YMin()}};
    const Vector2 screen[4] = {ToScreen(pass, local[0]), ToScreen(pass, local[1]), ToScreen(pass, local[2]),
                               ToScreen(pass, local[3])};
    if (picture.Texture.Empty()) {
        Quad(raster, screen, TriangleRaster::ToSdl(c));
        return;
    }
    Vector2 uv[4];
    for (int i = 0; i < 4; ++i) {
        const float fx = frame.Width > 0.0f ? (local[i].x - frame.XMin()) / frame.Width : 0.0f;
        const float fy = frame.Height > 0.0f ? (local[i].y - frame.YMin()) / frame.Height : 0.0f;
        // fy runs from the bottom while v runs from the top, hence the start at V1. For u, with U0
        // = 0.2 and U1 = 0.6, a corner halfway across the frame gets 0.2 + 0.5 * 0.4 = 0.4.
        uv[i] = Vector2(picture.U0 + fx * (picture.U1 - picture.U0), picture.V1 + fy * (picture.V0 - picture.V1));
    }
    Quad(raster, screen, TriangleRaster::ToSdl(c), &picture.Texture, &uv);
}

// Cuts frame and picture into a three by three grid and fills each cell with its own part. The
// texture must not be empty, since its size is divided by below; DrawImage checks that.
void UiDrawer::FillSliced(TriangleRaster& raster, const Pass& pass, const Rect& frame, const Picture& picture, Color colour) {
    // Borders keep their size; the middle stretches. Borders wider than the frame shrink to fit.
    float left = picture.Border.x, bottom = picture.Border.y, right = picture.Border.z, top = picture.Border.w;
    if (left + right > frame.Width && left + right > 0.0f) {
        // Both sides shrink by the same factor: borders of 30 and 30 in a frame 40 wide are scaled
        // by 40/60 to 20 each. That leaves no middle column, and FillArea skips cells without
        // size.
        const float k = frame.Width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > frame.Height && bottom + top > 0.0f) {
        const float k = frame.Height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float tw = static_cast<float>(picture.Texture.Width);
    const float th = static_cast<float>(picture.Texture.Height);
    const float xs[4] = {frame.XMin(), frame.XMin() + left, frame.XMax() - right, frame.XMax()};
    const float ys[4] = {frame.YMin(), frame.YMin() + bottom, frame.YMax() - top, frame.YMax()};
    // The texture cuts use the unshrunk borders, so corners in a small frame are squeezed rather
    // than cropped. One border unit is one texture pixel here: a left border of 16 in a texture 64
    // wide cuts at U0 + 0.25.
    const float us[4] = {picture.U0, picture.U0 + picture.Border.x / tw, picture.U1 - picture.Border.z / tw, picture.U1};
    // Listed from the bottom up to pair with `ys`, so the values fall from V1 to V0.
    const float vs[4] = {picture.V1, picture.V1 - picture.Border.y / th, picture.V0 + picture.Border.w / th, picture.V0};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            Picture part = picture;
            part.U0 = us[i];
            part.U1 = us[i + 1];
            part.V1 = vs[j];
            part.V0 = vs[j + 1];
            const Rect cell(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            FillArea(raster, pass, cell, cell, part, colour);
        }
    }
}

// Fills a pie slice of the frame as a fan of triangles around `centre`. Angles are in degrees,
// counted anticlockwise from the x axis; a negative sweep runs clockwise. The frame must have a
// size, as uvOf divides by it, so an empty one returns at once.
void UiDrawer::FillRadial(TriangleRaster& raster, const Pass& pass, const Rect& frame, Vector2 centre, float startDegrees,
                          float sweepDegrees, const Picture& picture, Color colour) {
    const float sweep = std::abs(sweepDegrees);
    if (sweep <= 0.0f || frame.Width <= 0.0f || frame.Height <= 0.0f) return;
    const float dir = sweepDegrees < 0.0f ? -1.0f : 1.0f;
    // Between the start, the corners inside the sweep and the end the rim is one straight edge.
    angles_.clear();
    angles_.push_back(0.0f);
    const Vector2 corners[4] = {{frame.XMin(), frame.YMin()}, {frame.XMin(), frame.YMax()}, {frame.XMax(), frame.YMax()},
                                {frame.XMax(), frame.YMin()}};
    for (Vector2 corner : corners) {
        const Vector2 d = corner - centre;
        // A centre lying on a corner, as for a quarter fill, has no direction towards that corner,
        // so it is left out.
        if (glm::dot(d, d) < 1e-8f) continue;
        const float a = std::atan2(d.y, d.x) * 180.0f / PI;
        // Degrees from the start to this corner, measured the way the sweep turns and brought into
        // 0 to 360. With a start of 90 and a sweep of -90 in a centred square, the corner at 45
        // gives 45 and is kept, while the one at 135 gives -45, then 315, and is dropped. The
        // fan's angles are then 0, 45 and 90.
        float along = std::fmod(dir * (a - startDegrees), 360.0f);
        if (along < 0.0f) along += 360.0f;
        if (along > 0.0f && along < sweep) angles_.push_back(along);
    }
    angles_.push_back(sweep);
    std::sort(angles_.begin(), angles_.end());
    // Finds where a ray from the centre leaves the frame, as the nearest of the sides it heads
    // towards.
    auto rim = [&](float along) {
        const float a = (startDegrees + dir * along) * PI / 180.0f;
        const Vector2 d(std::cos(a), std::sin(a));
        float t = 1e9f;
        // The threshold matters when the centre lies on a side. At 90 degrees the float cosine is
        // about -4e-8 rather than 0; for a centre on the left side, dividing the zero distance by
        // it would give t = 0 and collapse the rim onto the centre.
        if (d.x > 1e-6f) t = std::min(t, (frame.XMax() - centre.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, (frame.XMin() - centre.x) / d.x);
        if (d.y > 1e-6f) t = std::min(t, (frame.YMax() - centre.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, (frame.YMin() - centre.y) / d.y);
        return centre + d * std::max(0.0f, t);
    };
    const Color c = pass.Shadowed ? colour : colour * picture.Tint;
    const SDL_Color sdl = TriangleRaster::ToSdl(c);
    auto uvOf = [&](Vector2 p) {
        const float fx = (p.x - frame.XMin()) / frame.Width;
        const float fy = (p.y - frame.YMin()) / frame.Height;
        return Vector2(picture.U0 + fx * (picture.U1 - picture.U0), picture.V1 + fy * (picture.V0 - picture.V1));
    };
    for (std::size_t i = 1; i < angles_.size(); ++i) {
        const Vector2 a = rim(angles_[i - 1]);
        const Vector2 b = rim(angles_[i]);
        if (picture.Texture.Empty()) {
            raster.Triangle(ToScreen(pass, centre), ToScreen(pass, a), ToScreen(pass, b), sdl);
            continue;
        }
        const Vector2 corners[3] = {ToScreen(pass, centre), ToScreen(pass, a), ToScreen(pass, b)};
        const Vector2 uv[3] = {uvOf(centre), uvOf(a), uvOf(b)};
        raster.TexturedTriangle(corners, uv, picture.Texture, sdl);
    }
}

// Chooses between radial, sliced and plain filling. A sliced image with no texture or no border
// goes through the plain path, where the fill shape's visible part decides what is covered.
void UiDrawer::DrawImage(TriangleRaster& raster, const Image& image, const Pass& pass, Color colour) {
    const platform::FillShape shape = image.GetFillShape();
    const Rect frame = image.DrawRect();
    const bool filled = image.Type == Image::ImageType::Filled;
    if (filled && image.FillAmount() <= 0.0f) return;
    const bool sliced = image.Type == Image::ImageType::Sliced;
    const Picture picture = PictureOf(image.Sprite, sliced);
    if (shape.Radial) {
        FillRadial(raster, pass, frame, shape.Centre, shape.StartDegrees, shape.SweepDegrees, picture, colour);
    } else if (sliced && !picture.Texture.Empty() && picture.Border != Vector4(0.0f)) {
        FillSliced(raster, pass, frame, picture, colour);
    } else {
        FillArea(raster, pass, frame, shape.Visible, picture, colour);
    }
}

// Relies on DrawItem having returned already for a graphic without a RectTransform.
void UiDrawer::DrawRawImage(TriangleRaster& raster, const platform::RawImage& image, const Pass& pass, Color colour) {
    const platform::RectTransform* rt = image.GetRectTransform();
    const Rect frame = rt->GetRect();
    Picture picture;
    // A picture drawn by the world's cameras comes first, then the texture's file, then a swatch.
    // A render target with no picture, or no texture at all, keeps the default and fills with the
    // plain colour.
    if (const PixelImage drawn = world_.TargetPicture(image.Texture.get()); !drawn.Empty()) {
        picture.Texture = drawn;
    } else if (image.Texture && !image.Texture->IsRenderTarget()) {
        const std::string& path = image.Texture->Path();
        if (const PixelImage* found = textures_.Find(path.empty() ? image.Texture->Name() : "assets/" + path)) {
            picture.Texture = *found;
        } else {
            picture.Tint = TextureLibrary::SwatchColor(image.Texture->Name());
        }
    }
    const Rect uv = image.UvRect;
    picture.U0 = uv.XMin();
    picture.U1 = uv.XMax();
    // UvRect counts from the bottom, the picture from the top: a rectangle covering the lower half
    // (y 0, height 0.5) gives V0 = 0.5 and V1 = 1.
    picture.V0 = 1.0f - uv.YMax();
    picture.V1 = 1.0f - uv.YMin();
    FillArea(raster, pass, frame, frame, picture, colour);
}

// Paints a label box by box from its layout, which is in local units. Glyph images are copied
// upright at a whole pixel size, so the transform affects where they go and how large they are,
// but does not turn them.
void UiDrawer::DrawText(TriangleRaster& raster, const platform::TextLabel& label, const Pass& pass, Color colour) {
    if (label.Text().empty()) return;
    const platform::TextLayout layout = label.Layout();
    // Each layout box names its element by index, so layout and elements must come from the same
    // text.
    const auto& elements = label.Parsed().Elements;
    // Pixels per local unit along x, for the size glyphs are drawn at.
    float scale = glm::length(platform::Vector3(pass.ToScreen[0]));
    if (pass.Projected) {
        const Rect r = label.GetRectTransform()->GetRect();
        const Vector2 c = r.Center();
        // Perspective has no single scale, so one local unit across the label's middle is measured
        // in pixels and used for all its glyphs.
        scale = glm::length(ToScreen(pass, c + Vector2(0.5f, 0.0f)) - ToScreen(pass, c - Vector2(0.5f, 0.0f)));
    }
    for (const platform::GlyphBox& box : layout.Glyphs) {
        const platform::TextElement& e = elements[static_cast<std::size_t>(box.Element)];
        Color c = colour;
        // A rich-text colour replaces the label's colour but still fades with its alpha: 0.5 on
        // the label and 0.5 on the tag give 0.25. Shadow passes keep the shadow's colour.
        if (e.HasColor && !pass.Shadowed) c = Faded(Color(e.Tint.r, e.Tint.g, e.Tint.b, 1.0f), colour.a * e.Tint.a);
        if (e.Type == platform::TextElement::Kind::Sprite) {
            // An inline sprite takes the largest square that fits, centred: a box of 30 by 20
            // gives a side of 20 with 5 left free on each side.
            const float side = std::min(box.Box.Width, box.Box.Height);
            const Rect square(box.Box.X + (box.Box.Width - side) * 0.5f, box.Box.Y + (box.Box.Height - side) * 0.5f, side, side);
            FillArea(raster, pass, square, square, PictureOf(e.SpriteImage, false), e.HasColor ? c : colour);
            continue;
        }
        if (e.Type != platform::TextElement::Kind::Character) continue;
        // Glyphs are looked up at their final pixel size, so size 20 at scale 1.5 asks for 30 and
        // needs no stretching.
        const int pixels = static_cast<int>(std::lround(e.FontSize * scale));
        if (const GlyphImage* glyph = glyphs_.Find(e.Code, pixels, e.Bold, e.Italic)) {
            const Vector2 top = ToScreen(pass, Vector2(box.Box.XMin(), box.Box.YMax()));
            // Left and Top are pixel offsets from the box's top left corner to the inked part. Top
            // is subtracted because screen y points up.
            const Vector2 inked = top + Vector2(static_cast<float>(glyph->Left), -static_cast<float>(glyph->Top));
            raster.Mask(glyph->Coverage, glyph->Pitch, glyph->Width, glyph->Height, inked, TriangleRaster::ToSdl(c));
        }
        // Outside the glyph test on purpose: a character with no glyph image still gets its piece
        // of line, which keeps the line unbroken.
        if (e.Underline || e.Strikethrough) {
            // In local units, growing with the font size but at least 1: size 28 gives 2.
            const float thickness = std::max(1.0f, e.FontSize / 14.0f);
            const float at = box.Box.YMin() + box.Box.Height * (e.Underline ? UNDERLINE_AT : STRIKE_AT);
            const Vector2 a = ToScreen(pass, Vector2(box.Box.XMin(), at));
            const Vector2 b = ToScreen(pass, Vector2(box.Box.XMax(), at + thickness));
            // The two points are opposite corners of the line; min and abs give a valid rectangle
            // even when the transform mirrors them.
            raster.Fill(Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)),
                        TriangleRaster::ToSdl(c));
        }
    }
}

}  // namespace quillon::frontend

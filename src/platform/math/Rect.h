#pragma once

#include "platform/math/MathTypes.h"

namespace quillon::platform {

// A 2D rectangle from (X, Y) with Width and Height. Contains includes the min edges and excludes
// the max edges; a negative width or height is allowed (min and max then swap for the tests).
struct Rect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : X(x), Y(y), Width(width), Height(height) {}
    constexpr Rect(Vector2 position, Vector2 size) : X(position.x), Y(position.y), Width(size.x), Height(size.y) {}
    static Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
    }

    Vector2 Position() const { return Vector2(X, Y); }
    Vector2 Size() const { return Vector2(Width, Height); }
    Vector2 Center() const { return Vector2(X + Width * 0.5f, Y + Height * 0.5f); }
    Vector2 Min() const { return Vector2(XMin(), YMin()); }
    Vector2 Max() const { return Vector2(XMax(), YMax()); }
    float XMin() const { return Width < 0 ? X + Width : X; }
    float YMin() const { return Height < 0 ? Y + Height : Y; }
    float XMax() const { return Width < 0 ? X : X + Width; }
    float YMax() const { return Height < 0 ? Y : Y + Height; }
    void SetCenter(Vector2 center) {
        X = center.x - Width * 0.5f;
        Y = center.y - Height * 0.5f;
    }

    bool Contains(Vector2 point) const {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }
    // True when the interiors overlap (touching edges do not count).
    bool Overlaps(const Rect& other) const {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace quillon::platform

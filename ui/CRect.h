// A rectangle as left, top, right, bottom, in its parent's coordinates.
#pragma once

#include <algorithm>

#include "ui/CPoint.h"

// Constructors do not order the corners; an inverted rectangle reports a negative width and
// isEmpty() true.
struct CRect {
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
    // Origin (10, 20) and size (30, 40) give right 40 and bottom 60.
    constexpr CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y) {}

    constexpr CCoord getWidth() const { return right - left; }
    constexpr CCoord getHeight() const { return bottom - top; }
    constexpr CPoint getTopLeft() const { return {left, top}; }
    constexpr CPoint getSize() const { return {getWidth(), getHeight()}; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }

    constexpr CRect& setWidth(CCoord width) {
        right = left + width;
        return *this;
    }
    constexpr CRect& setHeight(CCoord height) {
        bottom = top + height;
        return *this;
    }
    constexpr CRect& offset(CCoord dx, CCoord dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    // Keeps width and height and moves the top-left corner to (x, y).
    constexpr CRect& moveTo(CCoord x, CCoord y) { return offset(x - left, y - top); }
    // Positive values shrink both sides: inset(5, 5) on 0, 0, 20, 20 gives 5, 5, 15, 15; insetting
    // by more than half the size inverts the rectangle.
    constexpr CRect& inset(CCoord dx, CCoord dy) {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }

    // Half-open: [left, right) x [top, bottom), so an empty rectangle holds no point.
    constexpr bool pointInside(const CPoint& p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // Both edges count: the rule of the buttons that decide "released inside".
    constexpr bool pointInsideInclusive(const CPoint& p) const {
        // A 10-wide rectangle at 0 contains x = 10 here, but not in pointInside.
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    constexpr bool rectOverlap(const CRect& other) const {
        // The comparisons are strict: rectangles that only share an edge, such as 0 to 10 and 10
        // to 20, do not overlap.
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    constexpr bool rectInside(const CRect& other) const {
        // True when other lies within this rectangle, shared edges allowed.
        return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
    }
    // The intersection; an empty result keeps its corners ordered.
    constexpr CRect& bound(const CRect& other) {
        left = std::max(left, other.left);
        top = std::max(top, other.top);
        // 0, 0, 10, 10 bound to 20, 20, 30, 30 gives left and top 20 and right max(20, 10) = 20,
        // an empty rectangle at (20, 20).
        right = std::max(left, std::min(right, other.right));
        bottom = std::max(top, std::min(bottom, other.bottom));
        return *this;
    }
    constexpr CRect& unite(const CRect& other) {
        // The bounding box of both: 0, 0, 10, 10 with 5, 5, 20, 8 gives 0, 0, 20, 10.
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
        return *this;
    }
    constexpr bool operator==(const CRect&) const = default;
};

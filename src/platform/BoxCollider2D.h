// BoxCollider2D: a rectangle collider.
#pragma once

#include "platform/Collider2D.h"

namespace engine {

class BoxCollider2D : public Behaviour<BoxCollider2D, Collider2D> {
public:
    BoxCollider2D() = default;
    BoxCollider2D(Vec2 size, Vec2 offset = {}, bool trigger = false);

    Vec2 size() const { return size_; }
    void setSize(Vec2 s) {
        // Setting the same size again returns early, so the revision moves only when the size
        // really differs.
        if (s == size_) return;
        size_ = s;
        changed();
    }
    // Corners run from the bottom left and leave out the offset: a size of 2 by 1 starts at (-1,
    // -0.5).
    std::vector<Vec2> outline() const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace engine

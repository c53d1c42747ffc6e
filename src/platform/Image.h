// Image: a UI picture with a fill amount. UI is drawn above every sprite, in tree order.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SpriteRenderer.h"

namespace engine {

class Image : public Behaviour<Image> {
public:
    enum class Fill { None, Horizontal, Vertical, Radial };

    Image() = default;
    Image(std::string sprite, Vec2 size);

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string path) { sprite_ = std::move(path); }
    std::string spriteName() const;

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { size_ = size; }

    /// 0..1; values outside are clamped, as a progress bar expects.
    float fillAmount() const { return fill_; }
    void setFillAmount(float amount);
    Fill fillMethod() const { return method_; }
    void setFillMethod(Fill method) { method_ = method; }

    /// Whether this image takes pointer input (and so shields what lies beneath it).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    Bounds bounds() const;

private:
    std::string sprite_;
    Color color_ = colors::white;
    Vec2 size_{1, 1};
    float fill_ = 1.0f;
    Fill method_ = Fill::None;
    bool raycastTarget_ = true;
};

}  // namespace engine

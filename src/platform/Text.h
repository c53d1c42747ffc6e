// Text: a UI label.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SpriteRenderer.h"

namespace engine {

class Text : public Behaviour<Text> {
public:
    enum class Align { Left, Center, Right };

    Text() = default;
    Text(std::string text, float fontSize, Vec2 size = {3, 0.8f});

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float fontSize() const { return fontSize_; }  ///< line height in world units
    void setFontSize(float s) { fontSize_ = s; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    Align align() const { return align_; }
    void setAlign(Align a) { align_ = a; }
    bool bold() const { return bold_; }
    void setBold(bool b) { bold_ = b; }

    /// Labels do not take pointer input unless asked: a tap on a button's label reaches the button.
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    Bounds bounds() const;

private:
    std::string text_;
    Color color_{0.2f, 0.15f, 0.1f, 1.0f};
    float fontSize_ = 0.5f;
    Vec2 size_{3, 0.8f};
    Align align_ = Align::Center;
    bool bold_ = true;
    bool raycastTarget_ = false;
};

}  // namespace engine

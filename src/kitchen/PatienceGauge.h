// PatienceGauge: a framed gauge drawn over a customer's patience bar, big enough to read across
// the room, whose fill runs from green through yellow to red as the bar shrinks. It only reads the
// bar: the bar keeps its own size and colour. When the fill turns red the customer sounds worried,
// once, and the gauge goes with its customer. The customer's face follows the gauge too: content
// while it is green, uneasy once it is yellow, worried at red, drawn over the face the rules give
// and out of the way whenever the rules show their own cross face.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class PatienceGauge : public engine::Behaviour<PatienceGauge> {
public:
    static constexpr float kWorried = 0.25f;  ///< the bar's width where the fill is red
    static constexpr float kUneasy = 0.5f;    ///< the bar's width where the fill is yellow

    enum class Mood { Content, Uneasy, Worried };
    /// How a customer whose bar is `width` wide feels.
    static Mood moodFor(float width);
    /// The picture of `customerArt`'s face in `mood`, or "" for its own usual face.
    static std::string faceFor(const std::string& customerArt, Mood mood);

    /// A gauge of its own, at the top of the scene, over the patience bar of `bubble`.
    static void attach(engine::Object& bubble);
    /// The fill's colour for a bar of `width` (1 is full).
    static engine::Color fillColor(float width);

    void update() override;

private:
    void showMood(float width, bool seated);

    engine::Ref<engine::Object> bar_;
    engine::Ref<engine::Object> fill_;
    engine::Ref<engine::Object> customer_;
    engine::Ref<engine::Object> face_;
    bool worried_ = false;
};

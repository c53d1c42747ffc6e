// ExitPopUp: the back key on the main menu asks before the game quits.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace engine {
class AudioSource;
class Object;
}  // namespace engine

class ExitPopUp : public engine::Behaviour<ExitPopUp> {
public:
    // All set by the scene; the three main-page buttons may be absent.
    engine::Ref<engine::Object> ExitPopBg;  ///< the prompt
    engine::Ref<engine::Object> playOfMainPage;
    engine::Ref<engine::Object> rateOfMainPage;
    engine::Ref<engine::Object> PrivacyOfMainPage;
    engine::Ref<engine::Object> blackTexture;  ///< dark backdrop behind the prompt
    engine::Ref<engine::Object> PrivacyPanel;  ///< closed when the prompt opens
    engine::Ref<engine::AudioSource> buttonAudioSource;
    std::string buttonClickSound;

    void awake() override;
    void update() override;

    void YesButton();
    void NoButton();

private:
    void showMainPage(bool on);
};

// MainMenu: the front door. Set-up of the menu (consent, privacy notice, adverts), the title's
// intro, the letters that say their names when tapped, and the main page's buttons.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace engine {
class Object;
}

class MainMenu : public engine::Behaviour<MainMenu> {
public:
    engine::Ref<engine::Object> MainBtns;                ///< scene: the main buttons, hidden during the intro
    std::vector<engine::Ref<engine::Object>> Alphabets;  ///< the title letters, gathered at set-up
    engine::Ref<engine::Object> PrivacyBox;              ///< scene: the privacy notice

    /// Whether the back key may open the exit prompt.
    static inline bool ExitIsOk = false;

    void awake() override;
    void update() override;

    engine::Sequence TitleShow();
    engine::Sequence MainBtnShow();
    void ColidrsAlphabets();

    void Play();
    void Rate();
    void PrivacyBtn();
    void PrivacyOkBtn();
};

// ConcentAndPolicy: the consent panel (personalised adverts or not) and the privacy notice,
// whose confirmation is the one place that records "Privacy".
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace engine {
class Object;
}

class ConcentAndPolicy : public engine::Behaviour<ConcentAndPolicy> {
public:
    engine::Ref<engine::Object> consentPanel;  ///< scene
    engine::Ref<engine::Object> privacyPanel;  ///< scene

    void Accept();
    void Decline();
    void ShowPrivacy();
    void PrivacyOkay();

private:
    void decideConsent(int consent);
};

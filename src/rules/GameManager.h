// GameManager: the process-wide counter that paces interstitial adverts.
#pragma once

class GameManager {
public:
    /// The one instance, created on first use and never destroyed.
    static GameManager& instance();
    int addcount = 1;

private:
    GameManager() = default;
};

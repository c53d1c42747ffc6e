// AdRequest: what the game asks the advertising SDK for with each load.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

struct AdRequest {
    std::vector<std::string> keywords;
    /// Extra settings for the ad network, such as "npa" = "1" for non-personalised adverts.
    std::map<std::string, std::string> extras;
};

}  // namespace engine

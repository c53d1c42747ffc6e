/*
 * Splits a number into English words and maps each word to a clip name. Both the written form and
 * the clip list come from words(), so they agree on wording and limits. addClips must register
 * every word that words() can produce, and has to run on the world whose voices use them.
 */
#include "scenes/SpokenNumbers.h"

#include <array>

#include "platform/Resources.h"
#include "platform/World.h"

namespace spokenNumbers {

namespace {

constexpr std::array<const char*, 20> kOnes{"zero",    "one",     "two",       "three",    "four",
                                             "five",    "six",     "seven",     "eight",    "nine",
                                             "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                             "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::array<const char*, 10> kTens{"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

// Appends to out and expects n from 0 to 999, since the hundreds digit indexes kOnes. 615 gives
// "six hundred fifteen"; 0 adds nothing, which keeps 5000 at "five thousand".
void belowThousand(int n, std::vector<std::string>& out) {
    if (n >= 100) {
        out.emplace_back(kOnes[static_cast<std::size_t>(n / 100)]);
        out.emplace_back("hundred");
        n %= 100;
    }
    if (n >= 20) {
        out.emplace_back(kTens[static_cast<std::size_t>(n / 10)]);
        n %= 10;
        if (n > 0) out.emplace_back(kOnes[static_cast<std::size_t>(n)]);
    } else if (n > 0) {
        out.emplace_back(kOnes[static_cast<std::size_t>(n)]);
    }
}

}  // namespace

std::vector<std::string> words(int n) {
    if (n <= 0) return {kOnes[0]};
    // Capping here keeps n / 1000 at 999 or less, as belowThousand needs.
    n = std::min(n, 999999);
    std::vector<std::string> out;
    if (n >= 1000) {
        belowThousand(n / 1000, out);
        out.emplace_back("thousand");
    }
    belowThousand(n % 1000, out);
    return out;
}

std::string text(int n) {
    std::string said;
    for (const std::string& w : words(n)) said += (said.empty() ? "" : " ") + w;
    return said;
}

std::string clip(const std::string& word) { return "Number/" + word; }

std::vector<std::string> clips(int n) {
    std::vector<std::string> out;
    for (const std::string& w : words(n)) out.push_back(clip(w));
    return out;
}

void addClips(engine::World& world) {
    std::vector<std::string> all(kOnes.begin(), kOnes.end());
    // The first two tens are blank placeholders that keep the index equal to the tens digit, so
    // they get no clip.
    all.insert(all.end(), kTens.begin() + 2, kTens.end());
    all.emplace_back("hundred");
    all.emplace_back("thousand");
    for (const std::string& w : all)
        world.resources().addSound(clip(w), {.kind = engine::SoundDef::Kind::Speech, .text = w});
}

}  // namespace spokenNumbers

// SpokenNumbers: a number as the words a voice says for it ("five hundred twenty"), each word a
// clip of its own in the catalog, so any count can be said.
#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace spokenNumbers {

/// The words of `n` (0 to 999999): {"five", "hundred", "twenty"}.
std::vector<std::string> words(int n);
/// The words joined by spaces: "five hundred twenty".
std::string text(int n);
/// The clip that says `word`.
std::string clip(const std::string& word);
/// The clips that say `n`.
std::vector<std::string> clips(int n);
/// Adds a spoken clip for every word a number is made of.
void addClips(engine::World& world);

}  // namespace spokenNumbers

// PlaceOrder: the order in which the shuffling mini games move their pieces to new places.
#pragma once

#include <vector>

namespace engine {
class Random;
}

namespace minigame {

/// A permutation of 0 .. count - 1, drawn one value at a time: each draw is uniform over all
/// `count` values and is drawn again while it repeats an earlier one.
std::vector<int> drawPlaceOrder(engine::Random& random, int count);

}  // namespace minigame

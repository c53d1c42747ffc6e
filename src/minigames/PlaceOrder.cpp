/*
 * Builds a random order without repeats; a count of zero or less gives an empty one.
 */
#include "minigames/PlaceOrder.h"

#include <algorithm>

#include "platform/Random.h"

namespace minigame {

std::vector<int> drawPlaceOrder(engine::Random& random, int count) {
    std::vector<int> order;
    for (int j = 0; j < count; ++j) {
        // With {2, 0} already drawn from 4, only 1 or 3 is accepted next.
        int r = random.range(0, count);
        while (std::find(order.begin(), order.end(), r) != order.end()) r = random.range(0, count);
        order.push_back(r);
    }
    return order;
}

}  // namespace minigame

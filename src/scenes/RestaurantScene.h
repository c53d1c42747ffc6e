// RestaurantScene: scene 2, the salad bar. The counter with its four places and the belt, the
// ingredient buttons and the order ticket, the HUD, and the panels of a shift.
//
// Where things are (world units, the camera shows x -8.89..8.89, y -5..5):
//   places "P1".."P4"     x -4.2, -1.4, 1.4, 4.2 at y 0.78 (customers sit there)
//   belt                  y -0.625; dishes start at x -9.08 and ride towards +x
//   candies               "Candy 1".."Candy 3" at x -8.1, -7.3, -6.5, y -1.45, on the counter
//   ingredient buttons    two rows of six below the counter, y -2.2 and -3.55
//   order ticket          "OrderIterm1".."OrderIterm5" at y -2.2, right of the ingredients,
//                         above the create ("CreatBtn") and clear ("OrderRemove") buttons
//   HUD                   y 3.6 (above the customers' bubbles, below the banner strip)
#pragma once

namespace engine {
class World;
}

/// Builds scene 2.
void buildRestaurant(engine::World& world);

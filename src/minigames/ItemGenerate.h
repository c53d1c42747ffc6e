// ItemGenerate: puts a random item on the belt a second after it starts, then every two seconds.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace engine {
class Object;
}

class ItemGenerate : public engine::Behaviour<ItemGenerate> {
public:
    std::vector<engine::Ref<engine::Object>> Items;  ///< scene: the item templates
    engine::Ref<engine::Object> TempFruit;           ///< the item created last
    int ItemCount = 0;                               ///< items created since the start

    void start() override;
    void GenerateItem();
};

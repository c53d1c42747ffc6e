/*
 * Creates a copy of a random template at the belt's right, hangs it under this object, enters it
 * in MiniGame3's list and tells its drag behaviour which bucket it belongs to. The running count
 * gives the copies the names "Item1", "Item2" and so on.
 */
#include "minigames/ItemGenerate.h"

#include <string>

#include "minigames/MiniGame3.h"
#include "minigames/MiniGame3Drag.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

void ItemGenerate::start() {
    ItemCount = 0;
    invokeRepeating([this] { GenerateItem(); }, 1.0f, 2.0f);
}

void ItemGenerate::GenerateItem() {
    if (Items.empty()) return;
    // Using the draw as an index relies on range leaving out its upper end.
    const auto& chosen =
        Items[static_cast<std::size_t>(world().random().range(0, static_cast<int>(Items.size())))];
    if (!chosen) return;
    engine::Object& item = world().instantiate(*chosen, {6.14f, 0.3072989f, 0.0f});
    TempFruit = item;
    item.setParent(&object());
    if (auto* game = world().findComponent<MiniGame3>("MiniGame3")) game->GeneratedItem.emplace_back(item);
    ++ItemCount;
    item.setName("Item" + std::to_string(ItemCount));
    // An item's picture is named after its bucket: "1" belongs in "Bucket1".
    const auto* sprite = item.getComponent<engine::SpriteRenderer>();
    auto* drag = item.getComponent<MiniGame3Drag>();
    if (!sprite || !drag) return;
    // A picture whose name is no bucket number leaves DetectObject as the template had it.
    for (int k = 1; k <= MiniGame3::kBuckets; ++k)
        if (sprite->spriteName() == std::to_string(k))
            drag->DetectObject = world().find("Bucket" + std::to_string(k));
}

/*
 * Sorts conveyor items into the buckets that wear their picture. Once the buckets have settled,
 * move() picks an item, queues the drag and remembers it in dropped_; lookAtGame() judges that
 * item when the hand is free again. An item is tried only once, as taken_ keeps its serial.
 */
#include "bots/ConveyorPlayer.h"

#include <string>

#include "minigames/MiniGame3.h"
#include "platform/Camera.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace bots {

namespace {

const std::string kItemPicture = "MiniGame3/";
const std::string kBucketPicture = "MiniGame3/Bucket";
constexpr float kMargin = 0.5f;  // an item must be this far on screen to be caught

}  // namespace

void ConveyorPlayer::lookAtGame() {
    watchForShuffle("Bucket", MiniGame3::kBuckets);
    // Judged on the frame after the release: in its bucket, or left behind to fall.
    if (!hand_.idle()) return;
    // An item still parented to the belt was not taken by a bucket.
    if (const engine::Object* item = dropped_.get();
        item && item->parent() && item->parent()->name() == "ItemGenerate")
        ++mistakes_;
    dropped_.reset();
}

const engine::Object* ConveyorPlayer::bucketFor(const engine::Object& item) const {
    const auto* picture = spriteOf(&item);
    if (!picture || picture->sprite().rfind(kItemPicture, 0) != 0) return nullptr;
    // "MiniGame3/7" keeps its tail "7" and looks for a bucket drawn as "MiniGame3/Bucket7".
    const std::string wanted = kBucketPicture + picture->sprite().substr(kItemPicture.size());
    for (int k = 1; k <= MiniGame3::kBuckets; ++k) {
        const engine::Object* bucket = world_.find("Bucket" + std::to_string(k));
        if (const auto* drawn = spriteOf(bucket); drawn && drawn->sprite() == wanted) return bucket;
    }
    return nullptr;
}

void ConveyorPlayer::move() {
    if (!settled()) return;
    const engine::Object* belt = world_.find("ItemGenerate");
    const engine::Camera* camera = world_.mainCamera();
    if (!belt || !camera) return;
    const float right = camera->object().position().x + camera->halfExtents().x - kMargin;
    const float left = camera->object().position().x - camera->halfExtents().x + kMargin;
    const engine::Object* next = nullptr;
    const engine::Object* bucket = nullptr;
    for (const engine::Object* item : belt->children()) {
        const float x = item->position().x;
        if (taken_.count(item->serial()) || !shown(item) || x > right || x < left) continue;
        // The smallest x wins; items at 3.0 and 1.5 give the one at 1.5, unless no bucket matches
        // it.
        if (next && x >= next->position().x) continue;
        if (const engine::Object* own = bucketFor(*item)) {
            next = item;
            bucket = own;
        }
    }
    if (!next) return;
    taken_.insert(next->serial());
    // The item is passed as an object so the press follows it along the belt, while the bucket's
    // place is fixed now.
    hand_.drag(*next, bucket->position().xy());
    dropped_ = next;
}

}  // namespace bots

// BucketColl: marks a bucket of the conveyor game. Items in reach of a bucket need nothing from it:
// the item decides on its own drop, so the bucket has nothing to do.
#pragma once

#include "platform/Component.h"

class BucketColl : public engine::Behaviour<BucketColl> {};

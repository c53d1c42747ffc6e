/*
 * Shows one page of a list by activating it and deactivating the others; awake() applies the
 * starting page to the pages added so far.
 */
#include "platform/Book.h"

#include <algorithm>

#include "platform/Object.h"

namespace engine {

void Book::addPage(Object& page) { pages_.emplace_back(page); }

void Book::awake() { setCurrentPage(current_); }

void Book::setCurrentPage(int page) {
    if (pages_.empty()) return;
    // Needs at least one page, or the upper bound would be -1. With 3 pages, 7 becomes 2 and -4
    // becomes 0.
    current_ = std::clamp(page, 0, pageCount() - 1);
    for (int i = 0; i < pageCount(); ++i)
        if (Object* p = pages_[static_cast<std::size_t>(i)].get()) p->setActive(i == current_);
}

}  // namespace engine

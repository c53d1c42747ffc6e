// Book: a page-flip book. Its pages are objects; the current one is shown, the others hidden.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace engine {

class Object;

class Book : public Behaviour<Book> {
public:
    void addPage(Object& page);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int currentPage() const { return current_; }
    /// Turns to `page` (0-based, clamped to the pages there are).
    void setCurrentPage(int page);

    void awake() override;

private:
    std::vector<Ref<Object>> pages_;
    int current_ = 0;
};

}  // namespace engine

/*
 * Splits a list of rows into pages by index and keeps the rows of one page active. SetItems,
 * NextPage and PreviousPage all go through ShowPage, which clamps the page number, places and
 * switches the rows, then updates the controls to match.
 */
#include "game/ui/developer_page/ListPager.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/ui/UIRect.h"

namespace game {

void ListPager::describe(engine::FieldTable<ListPager>& f) {
    f.field("itemsPerPage", &ListPager::itemsPerPage);
    f.field("itemHeight", &ListPager::itemHeight);
    f.field("itemSpacing", &ListPager::itemSpacing);
    f.field("previousButton", &ListPager::previousButton);
    f.field("nextButton", &ListPager::nextButton);
    f.field("pageText", &ListPager::pageText);
}

void ListPager::onCreate() {
    if (engine::Button* previous = previousButton.get()) {
        previous->onClick().add(this, &ListPager::PreviousPage);
    }
    if (engine::Button* next = nextButton.get()) {
        next->onClick().add(this, &ListPager::NextPage);
    }
    refreshControls();
}

void ListPager::SetItems(std::vector<engine::Ref<engine::SceneObject>> items) {
    items_ = std::move(items);
    // Empty refs are dropped so they neither take a slot nor count towards the pages.
    std::erase_if(items_, [](const engine::Ref<engine::SceneObject>& row) { return !row; });
    ShowPage(0);
}

void ListPager::ShowPage(int page) {
    // PageCount is at least 1, so the range is valid even for an empty list, and turning past
    // either end stays on the last or first page.
    page_ = std::clamp(page, 0, PageCount() - 1);
    const int first = page_ * perPage();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        engine::SceneObject* row = items_[i].get();
        if (row == nullptr) {
            // A row destroyed since SetItems keeps its index, so its slot stays blank and the rows
            // after it don't move up.
            continue;
        }
        // With 6 rows a page, page 1 starts at index 6: row 8 gets slot 2, while row 3 gets -3 and
        // is hidden.
        const int slot = static_cast<int>(i) - first;
        const bool shown = slot >= 0 && slot < perPage();
        if (shown) {
            placeRow(*row, slot);
        }
        row->setActive(shown);
    }
    refreshControls();
}

void ListPager::NextPage() {
    ShowPage(page_ + 1);
}

void ListPager::PreviousPage() {
    ShowPage(page_ - 1);
}

int ListPager::PageCount() const {
    const int count = static_cast<int>(items_.size());
    // Rounds up: 13 rows at 6 a page give 18 / 6 = 3 pages, 12 rows give 17 / 6 = 2.
    return std::max(1, (count + perPage() - 1) / perPage());
}

int ListPager::perPage() const {
    // Keeps a field value of 0 or less from reaching the division in PageCount.
    return std::max(1, itemsPerPage);
}

void ListPager::placeRow(engine::SceneObject& row, int slot) const {
    engine::UIRect* rect = row.getComponent<engine::UIRect>();
    if (rect == nullptr) {
        return;
    }
    rect->setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->setPivot({0.5f, 1.0f});
    rect->setSize({0.0f, itemHeight});
    // Positions run downwards from the top edge: with height 120 and spacing 16, slot 2 sits at
    // -272.
    rect->setPosition({0.0f, -static_cast<float>(slot) * (itemHeight + itemSpacing)});
}

void ListPager::refreshControls() {
    const int pages = PageCount();
    const bool paged = pages > 1;
    if (engine::Button* previous = previousButton.get()) {
        previous->object().setActive(paged && page_ > 0);
    }
    if (engine::Button* next = nextButton.get()) {
        next->object().setActive(paged && page_ + 1 < pages);
    }
    if (engine::Text* text = pageText.get()) {
        text->object().setActive(paged);
        text->setText(std::to_string(page_ + 1) + " / " + std::to_string(pages));
    }
}

}  // namespace game
